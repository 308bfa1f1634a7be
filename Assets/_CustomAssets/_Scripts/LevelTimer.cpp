/*
 * Measures the level's driving time and records the car's path against it. Each update first asks
 * running() whether the player is in control, then adds the scaled frame time, stores the car's
 * pose at the new time and refreshes the text. finish() sets a flag that running() checks, so no
 * later frame adds time or samples.
 */
#include "LevelTimer.h"

#include <cmath>

#include "BestTime.h"
#include "GamePlay.h"
#include "LevelLoading.h"
#include "SceneSteps.h"
#include "core/ClassBuilder.h"
#include "core/Time.h"
#include "core/World.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

SL_REGISTER_COMPONENT(LevelTimer)

sl::Handle<LevelTimer> LevelTimer::instance;

void LevelTimer::reflect(sl::ClassBuilder<LevelTimer>& c) {
    c.field("timerTxt", &LevelTimer::timerTxt)
        .state("car", &LevelTimer::car)
        .state("hasStarted", &LevelTimer::hasStarted)
        .state("stopped", &LevelTimer::stopped)
        .staticField("instance", &LevelTimer::instance);
}

void LevelTimer::start() {
    instance = this;
    showTime();
}

void LevelTimer::update() {
    if (!running()) return;
    // The first running frame stores two samples, one at time 0 and one after its delta is added,
    // so the track starts at zero.
    if (!hasStarted) {
        hasStarted = true;
        run.record(0, carPose());
    }
    elapsed += sl::Time::deltaTime();
    run.record(elapsed, carPose());
    showTime();
}

void LevelTimer::finish() {
    // A second finish changes nothing.
    if (stopped) return;
    stopped = true;
    showTime();
}

// Rounds to the nearest millisecond: 12.3456 seconds give 12346.
int LevelTimer::milliseconds() const { return static_cast<int>(std::lround(elapsed * 1000)); }

// Without a GamePlay instance the clock stands still, while a missing LevelLoading only means that
// no demo panel can hold it back.
bool LevelTimer::running() const {
    const GamePlay* level = GamePlay::instance.get();
    const LevelLoading* loader = LevelLoading::instance.get();
    return !stopped && level && SceneSteps::showing(level->gamePlay) && !level->isPaused() &&
           !(loader && loader->demoShowing());
}

GhostTrack::Pose LevelTimer::carPose() {
    // Looked up on first use and kept. While no car is found, the search repeats at the next
    // sample and a default pose is recorded.
    if (!car) car = sl::World::findFirst<sl::CarController>();
    if (!car) return {};
    return {car->gameObject()->position(), car->gameObject()->eulerAngles()};
}

void LevelTimer::showTime() {
    if (!timerTxt) return;
    const int ms = milliseconds();
    const int hundredths = BestTime::hundredths(ms);
    // Comparing the text as well makes the clock write again if something else has changed the
    // label.
    if (hundredths == shownHundredths && timerTxt->text() == shownText) return;
    shownText = BestTime::format(ms);
    timerTxt->setText(shownText);
    shownHundredths = hundredths;
}
