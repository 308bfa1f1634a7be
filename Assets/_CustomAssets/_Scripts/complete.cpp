/*
 * Handles the player's car reaching the finish. The trigger stops the timer, starts the
 * celebration and launches `winRoutine`, which waits, swaps the level view for the win panel and
 * calls `recordWin`. That credits the win together with any timed run and hands the stored result
 * to `showTime` for the time, best, medal and record texts. Scene references and singletons are
 * tested before use, so a level lacking some of them still records its win.
 */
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
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/Time.h"
#include "physics/Collider.h"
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
    // The timer is finished at the moment of entry, ahead of the routine's one-second wait, and
    // `recordWin` reads it after that wait.
    if (LevelTimer::instance) LevelTimer::instance->finish();
    GamePlay* level = GamePlay::instance.get();
    if (Controls::isSound && level && level->winSound) level->winSound->setActive(true);
    if (MobileAds::Instance) MobileAds::Instance->Show_InterstitialAd();
    if (LevelLoading::instance) LevelLoading::instance->levelWin();
    if (particle_effect) {
        particle_effect->setActive(true);
        // Index 2 exists only from three children up.
        if (particle_effect->childCount() > kCelebrationChild) particle_effect->child(kCelebrationChild)->setActive(true);
    }
    startRoutine(winRoutine());
}

sl::Routine complete::winRoutine() {
    co_await sl::waitSeconds(1);
    // Looked up after the wait, not carried over from the trigger, since a second has passed.
    GamePlay* level = GamePlay::instance.get();
    if (level && level->gamePlay) level->gamePlay->setActive(false);
    // This number and the payout below are read before `recordWin` credits the win, so they show
    // the state the win started from; moving the credit up could change both.
    if (lvlNumberWin) lvlNumberWin->setText(std::to_string(PlayerProgress::current().openedLevel(Main::totalLevels)));
    if (coinTxtWin) coinTxtWin->setText(std::to_string(GamePlay::coinPayout()));
    if (complete_panel) complete_panel->setActive(true);
    recordWin();
    if (LevelLoading::instance) LevelLoading::instance->levelProgressionAnalytics(2);
    co_await sl::waitFrame();
}

// The best time and its ghost are offered in the win's own step, so they are stored with it.
void complete::recordWin() {
    const LevelTimer* timer = LevelTimer::instance.get();
    // Stays empty when the level has no timer or it never started. The win is still credited then,
    // but no time is shown.
    std::optional<PlayerProgress::TimedRun> run;
    // The ghost is passed as a function, so the recording is encoded only if `creditWin` calls it.
    if (timer && timer->started())
        run = PlayerProgress::TimedRun{timer->milliseconds(), [timer] { return timer->recording().encode(); }};
    // The returned balance and level are those of the credit itself, which is why the coin text
    // and `showTime` use them instead of asking again.
    const PlayerProgress::Win win =
        PlayerProgress::current().creditWin(GamePlay::collectableValue, Main::totalLevels, run);
    GamePlay* level = GamePlay::instance.get();
    if (level && level->coinsTxt) level->coinsTxt->setText(std::to_string(win.balance));
    if (run) showTime(win, run->ms);
}

void complete::showTime(const PlayerProgress::Win& win, int ms) {
    const int level = win.level;
    if (win.newBest) {
        newBest = true;
        // The gain over the best it beat, as the two times read on screen.
        const std::optional<int> before = win.bestBefore;
        // Each time is cut to hundredths before subtracting, so the gain agrees with the digits
        // shown: 6543 against 6520 gives 23, times 10 is 230 ms. It is 0 when there was no earlier
        // best, and the note then names no gain.
        const int gain = before ? (BestTime::hundredths(*before) - BestTime::hundredths(ms)) * 10 : 0;
        if (auto* note = newRecordWin ? newRecordWin->getComponent<sl::Text>() : nullptr)
            note->setText(gain > 0 ? "New record! \u2212" + BestTime::seconds(gain) : "New record!");
    }
    SceneSteps::setText(timeTxtWin, "Time " + BestTime::format(ms));
    // Read back after the credit, so a new record already shows as the best; with no stored best,
    // this run's time stands in.
    SceneSteps::setText(
        bestTxtWin, "Best " + BestTime::format(PlayerProgress::current().bestTime(level).value_or(ms)));
    const MedalTargets::Medal medal = MedalTargets::forTime(level, ms);
    SceneSteps::setText(medalTxtWin, MedalTargets::title(medal));
    if (medalIconWin) {
        medalIconWin->setColor(MedalTargets::colour(medal));
        // The colour is set even for no medal, but the icon is hidden then.
        medalIconWin->gameObject()->setActive(medal != MedalTargets::Medal::None);
    }
    SceneSteps::setText(nextMedalTxtWin, MedalTargets::nextTarget(level, ms));
    // Uses the member, not `win.newBest`, because a slower second entry would otherwise hide the
    // note.
    SceneSteps::show(newRecordWin, newBest);
}

// Time nearly stops but is not zero: ten real seconds advance the game by 0.01.
void complete::wait() { sl::Time::setTimeScale(0.001f); }
