#pragma once
// The level map's medal marks: each time the map opens, every level's button shows
// the medal its best time holds as an icon in the medal's colour, and the best time
// itself; both blank without one.
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Image;
class Text;
}

class LevelMedals : public sl::Component {
    SL_COMPONENT(LevelMedals)
public:
    void onEnable() override;
    void showMedals();

    // Scene-configured: level N's mark at N - 1.
    std::vector<sl::Handle<sl::Text>> marks;
    std::vector<sl::Handle<sl::Image>> icons;
};
