/*
 * Fills the level map's buttons with best times and medal icons. Enabling the component triggers a
 * full redraw, which asks PlayerProgress for the time and MedalTargets for the medal of each
 * level, so nothing is cached between openings.
 */
#include "LevelMedals.h"

#include "BestTime.h"
#include "MedalTargets.h"
#include "PlayerProgress.h"
#include "core/ClassBuilder.h"
#include "ui/Image.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(LevelMedals)

void LevelMedals::reflect(sl::ClassBuilder<LevelMedals>& c) {
    c.field("marks", &LevelMedals::marks).field("icons", &LevelMedals::icons).op("showMedals", &LevelMedals::showMedals);
}


void LevelMedals::onEnable() { showMedals(); }

void LevelMedals::showMedals() {
    // The loop runs to the longer list, and the guards below let a level have a mark without an
    // icon or the reverse. Empty handles are skipped the same way.
    for (size_t i = 0; i < marks.size() || i < icons.size(); ++i) {
        const int level = int(i) + 1;
        const MedalTargets::Medal medal = MedalTargets::earned(level);
        if (sl::Text* mark = i < marks.size() ? marks[i].get() : nullptr) {
            const std::optional<int> best = PlayerProgress::current().bestTime(level);
            mark->setText(best ? BestTime::format(*best) : "");
        }
        // Shown or not by activation: the map's fade-in sets every alpha beneath it.
        if (sl::Image* icon = i < icons.size() ? icons[i].get() : nullptr) {
            icon->setColor(MedalTargets::colour(medal));
            icon->gameObject()->setActive(medal != MedalTargets::Medal::None);
        }
    }
}
