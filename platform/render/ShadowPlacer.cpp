/*
 * Turns world bounds into contact shadow discs by comparing each caster with the other boxes, so
 * the cost grows with casters times boxes. It keeps no state between calls.
 */
#include "render/ShadowPlacer.h"

#include <algorithm>
#include <optional>

namespace sl {

std::vector<ShadowDisc> ShadowPlacer::place(const std::vector<ShadowBox>& boxes) {
    std::vector<ShadowDisc> discs;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ShadowBox& caster = boxes[i];
        if (!caster.caster) continue;
        const Vec3 centre = (caster.min + caster.max) * 0.5f;
        const float height = caster.max.y - caster.min.y;
        std::optional<float> ground;
        for (size_t j = 0; j < boxes.size(); ++j) {
            const ShadowBox& b = boxes[j];
            // Only the caster's centre has to lie over the box, edges included; an overhanging
            // side finds no ground of its own.
            if (j == i || centre.x < b.min.x || centre.x > b.max.x || centre.z < b.min.z || centre.z > b.max.z) continue;
            // A surface reaching a little into the caster still counts: wheels sink into roads.
            if (b.max.y > caster.min.y + 0.25f * height) continue;
            if (!ground || b.max.y > *ground) ground = b.max.y;
        }
        if (!ground) continue;
        const float gap = std::max(caster.min.y - *ground, 0.0f);
        const float reach = std::max(caster.max.x - caster.min.x, caster.max.z - caster.min.z);
        // A caster 2 by 2 wide with a gap of 2.5 has reach 2, so fade is 1 - 2.5 / 5 = 0.5, spread
        // 0.8125, both radii 1.625 and darkness 0.275.
        const float fade = 1 - std::clamp(gap / (reach * 2 + 1), 0.0f, 1.0f);
        if (fade <= 0) continue;
        const float spread = 0.65f * (1 + 0.5f * (1 - fade));
        discs.push_back({{centre.x, *ground, centre.z},
                         {(caster.max.x - caster.min.x) * spread, (caster.max.z - caster.min.z) * spread},
                         maxDarkness * fade});
    }
    return discs;
}

}  // namespace sl
