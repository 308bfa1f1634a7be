#pragma once
// The rating stars both rate panels share: every star takes the unlit colour of the
// image on `unlitSource`, then stars 0 to `lastLit` turn yellow.
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"

namespace sl {
class GameObject;
}

class StarRow {
public:
    static constexpr sl::Color lit{1, 235.f / 255, 4.f / 255, 1};

    // `owner` names the panel's controller in the log lines of missing images.
    static void paint(const std::vector<sl::Handle<sl::GameObject>>& stars,
                      const sl::Handle<sl::GameObject>& unlitSource, int lastLit, const std::string& owner);
};
