/*
 * Paints a rating row in two passes: the whole row unlit first, then the lit stars over it, so a
 * row painted earlier with a higher rating keeps no lit star beyond the new one.
 */
#include "StarRow.h"

#include "core/DebugLog.h"
#include "core/GameObject.h"
#include "tween/Tween.h"
#include "ui/Image.h"

namespace {

void paintOne(const sl::Handle<sl::GameObject>& star, const sl::Color& color, const std::string& owner) {
    if (!star) return;
    if (auto* image = star->getComponent<sl::Image>())
        image->setColor(color);
    else
        sl::DebugLog::error(owner + ": " + star->path() + " has no image");
}

}  // namespace

void StarRow::paint(const std::vector<sl::Handle<sl::GameObject>>& stars, const sl::Handle<sl::GameObject>& unlitSource,
                    int lastLit, const std::string& owner) {
    sl::Color unlit{1, 1, 1, 1};
    // Without a source image the unlit colour stays opaque white, and painting goes on.
    if (auto* image = unlitSource ? unlitSource->getComponent<sl::Image>() : nullptr)
        unlit = image->color();
    else
        sl::DebugLog::error(owner + ": dummyColor has no image to take the unlit colour from");
    for (auto& star : stars) paintOne(star, unlit, owner);
    if (lastLit >= int(stars.size()))
        sl::DebugLog::error(owner + ": there is no star " + std::to_string(lastLit) + "; lighting them all");
    // `lastLit` is an index, not a count: 2 lights three stars, -1 lights none, and 7 in a row of
    // five stops at star 4.
    for (int i = 0; i <= lastLit && i < int(stars.size()); ++i) {
        paintOne(stars[size_t(i)], lit, owner);
        // A lit star pops in; the scene staggers the pops, so the row fills left to right.
        if (auto* pop = stars[size_t(i)]->getComponent<sl::Tween>()) pop->restart();
    }
}
