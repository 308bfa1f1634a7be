#include "complete.h"

#include <string>

#include "BestTime.h"
#include "Controls.h"
#include "GamePlay.h"
#include "GhostTrack.h"
#include "LevelLoading.h"
#include "LevelTimer.h"
#include "Main.h"
#include "MedalTargets.h"
#include "MobileAds.h"
#include "ProgressValue.h"
#include "SceneSteps.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/Time.h"
#include "physics/Collider.h"
#include "store/Store.h"
#include "store/StoreBatch.h"
#include "ui/Image.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(complete)

void complete::reflect(sl::ClassBuilder<complete>& c) {
    c.field("complete_panel", &complete::complete_panel)
        .field("lvlNumberWin", &complete::lvlNumberWin)
        .field("coinTxtWin", &complete::coinTxtWin)
        .field("particle_effect", &complete::particle_effect)
        .field("timeTxtWin", &complete::timeTxtWin)
        .field("bestTxtWin", &complete::bestTxtWin)
        .field("medalTxtWin", &complete::medalTxtWin)
        .field("newRecordWin", &complete::newRecordWin)
        .field("medalIconWin", &complete::medalIconWin)
        .field("nextMedalTxtWin", &complete::nextMedalTxtWin)
        .state("newBest", &complete::newBest)
        .op("winRoutine", &complete::winRoutine)
        .op("wait", &complete::wait);
}

static constexpr size_t kCelebrationChild = 2;

// No once-only guard: every entry of the vehicle wins again.
void complete::onTriggerEnter(sl::Collider& other) {
    if (!other.gameObject()->compareTag("Player")) return;
    if (LevelTimer::instance) LevelTimer::instance->finish();
    GamePlay* level = GamePlay::instance.get();
    if (Controls::isSound && level && level->winSound) level->winSound->setActive(true);
    if (MobileAds::Instance) MobileAds::Instance->Show_InterstitialAd();
    if (LevelLoading::instance) LevelLoading::instance->levelWin();
    if (particle_effect) {
        particle_effect->setActive(true);
        if (particle_effect->childCount() > kCelebrationChild) particle_effect->child(kCelebrationChild)->setActive(true);
    }
    startRoutine(winRoutine());
}

sl::Routine complete::winRoutine() {
    co_await sl::waitSeconds(1);
    GamePlay* level = GamePlay::instance.get();
    if (level && level->gamePlay) level->gamePlay->setActive(false);
    if (lvlNumberWin) lvlNumberWin->setText(std::to_string(ProgressValue::openedLevel(Main::totalLevels)));
    if (coinTxtWin) coinTxtWin->setText(std::to_string(GamePlay::coinPayout()));
    if (complete_panel) complete_panel->setActive(true);
    recordWin();
    if (LevelLoading::instance) LevelLoading::instance->levelProgressionAnalytics(2);
    co_await sl::waitFrame();
}

void complete::recordWin() {
    sl::StoreBatch win;
    const int opened = ProgressValue::openedLevel(Main::totalLevels);
    if (opened > ProgressValue::playedLevel(Main::totalLevels)) sl::Store::setInt("PlayedLevel", opened);
    const int balance = sl::saturatingAdd(ProgressValue::coins(), GamePlay::coinPayout());
    sl::Store::setInt("Coins", balance);
    GamePlay* level = GamePlay::instance.get();
    if (level && level->coinsTxt) level->coinsTxt->setText(std::to_string(balance));
    recordTime(opened);
}

// In the win's own step, so the best time and its ghost are stored with the win.
void complete::recordTime(int level) {
    const LevelTimer* timer = LevelTimer::instance.get();
    if (!timer || !timer->started()) return;
    const int ms = timer->milliseconds();
    const std::optional<int> before = BestTime::of(level);
    if (BestTime::offer(level, ms)) {
        newBest = true;
        // The gain over the best it beat, as the two times read on screen.
        const int gain = before ? (BestTime::hundredths(*before) - BestTime::hundredths(ms)) * 10 : 0;
        if (auto* note = newRecordWin ? newRecordWin->getComponent<sl::Text>() : nullptr)
            note->setText(gain > 0 ? "New record! \u2212" + BestTime::seconds(gain) : "New record!");
        sl::Store::setRecording(GhostTrack::nameFor(level), timer->recording().encode());
    }
    SceneSteps::setText(timeTxtWin, "Time " + BestTime::format(ms));
    SceneSteps::setText(bestTxtWin, "Best " + BestTime::format(BestTime::of(level).value_or(ms)));
    const MedalTargets::Medal medal = MedalTargets::forTime(level, ms);
    SceneSteps::setText(medalTxtWin, MedalTargets::title(medal));
    if (medalIconWin) {
        medalIconWin->setColor(MedalTargets::colour(medal));
        medalIconWin->gameObject()->setActive(medal != MedalTargets::Medal::None);
    }
    SceneSteps::setText(nextMedalTxtWin, MedalTargets::nextTarget(level, ms));
    SceneSteps::show(newRecordWin, newBest);
}

void complete::wait() { sl::Time::setTimeScale(0.001f); }
