#pragma once
// Contact shadows: a soft dark disc under each shadow caster, on the top of the
// highest other renderer below its centre, growing paler and wider with height.
// Nothing below, no shadow.
#include <vector>

#include "core/Math.h"

namespace sl {

struct ShadowBox {
    Vec3 min, max;  // world bounds
    bool caster = false;
};

struct ShadowDisc {
    Vec3 centre;     // on the receiving surface
    glm::vec2 radii; // along x and z
    float darkness;  // 0..1
};

class ShadowPlacer {
public:
    static constexpr float maxDarkness = 0.55f;
    static std::vector<ShadowDisc> place(const std::vector<ShadowBox>& boxes);
};

}  // namespace sl
