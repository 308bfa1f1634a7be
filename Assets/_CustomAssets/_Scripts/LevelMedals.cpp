/*
 * Asks MedalTargets for each mark's medal afresh on every enable, then writes its name in capitals
 * and its colour to the mark; no result is kept here.
 */
#include "LevelMedals.h"

#include <cctype>

#include "MedalTargets.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(LevelMedals)

void LevelMedals::reflect(sl::ClassBuilder<LevelMedals>& c) {
    c.field("marks", &LevelMedals::marks).op("showMedals", &LevelMedals::showMedals);
}

namespace {

// Dark enough to read on the white level buttons.
sl::Color colourOf(MedalTargets::Medal medal) {
    switch (medal) {
    case MedalTargets::Medal::Gold: return {0.85f, 0.62f, 0.05f, 1};
    case MedalTargets::Medal::Silver: return {0.45f, 0.5f, 0.58f, 1};
    case MedalTargets::Medal::Bronze: return {0.72f, 0.42f, 0.18f, 1};
    case MedalTargets::Medal::None: break;
    }
    // Without a medal the colour has zero alpha, which goes with the empty text.
    return {1, 1, 1, 0};
}

}  // namespace

void LevelMedals::onEnable() { showMedals(); }

void LevelMedals::showMedals() {
    for (size_t i = 0; i < marks.size(); ++i) {
        sl::Text* mark = marks[i].get();
        if (!mark) continue;
        const MedalTargets::Medal medal = MedalTargets::earned(int(i) + 1);
        std::string name = MedalTargets::name(medal);
        // toupper() is undefined for negative values, and plain char may be signed, hence the
        // cast.
        for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        mark->setText(medal == MedalTargets::Medal::None ? "" : name);
        mark->setColor(colourOf(medal));
    }
}
