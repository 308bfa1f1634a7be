// Routines: started at once up to the first wait; waits end at the earliest on the
// next frame; stopping by handle, by deactivation and by destruction.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "core/Application.h"
#include "core/Time.h"

namespace sl::test {

namespace {

// The awaiter is a by-value parameter and so lives in the coroutine's own frame. done is only a
// pointer: the caller's flag must outlive the routine.
Routine waitThenSet(WaitAwaiter wait, bool* done) {
    co_await wait;
    *done = true;
}

Routine beforeAndAfter(std::vector<std::string>* steps) {
    steps->push_back("before");
    co_await waitFrame();
    steps->push_back("after");
}

// Never returns by itself, so it ends only when something stops it. The count equals the number of
// frames in which it was resumed.
Routine countFrames(int* count) {
    for (;;) {
        co_await waitFrame();
        ++*count;
    }
}

// Takes the victim by pointer because a test may start this routine first and fill in the handle
// afterwards. The handle is read only after the wait.
Routine stopAfterAFrame(Probe* owner, const RoutineHandle* victim) {
    co_await waitFrame();
    owner->stopRoutine(*victim);
}

// Two routines that hand over to each other: a move after a wait of 0.001, then a
// fresh routine that waits 0 and starts the next move.
Routine chainPause(Probe* owner, std::vector<std::uint64_t>* moves, int left);
// One round costs two frames. A move made in frame n starts a pause, which ends in n + 1 and
// starts the next move, which is made in n + 2. left counts the moves still to come, so a start
// with 3 gives four moves.
Routine chainMove(Probe* owner, std::vector<std::uint64_t>* moves, int left) {
    co_await waitSeconds(0.001);
    moves->push_back(Time::frameCount());
    if (left > 0) owner->startRoutine(chainPause(owner, moves, left - 1));
}
Routine chainPause(Probe* owner, std::vector<std::uint64_t>* moves, int left) {
    co_await waitSeconds(0);
    owner->startRoutine(chainMove(owner, moves, left));
}

// Counts before the wait and throws after it, so the exception leaves the routine while the engine
// resumes it, not inside startRoutine.
Routine failsAfterAFrame(int* steps) {
    ++*steps;
    co_await waitFrame();
    throw std::runtime_error("routine broke");
}

enum class Ending { StopHandle, StopAll, Deactivate, Destroy };

// own is a pointer because the first part runs inside startRoutine, before the caller has the
// handle to store; it is read only after the first wait. steps is 1 after the start, 2 in the
// frame that ends the routine, and would reach 3 only if it were wrongly resumed.
Routine endsItself(Probe* owner, const RoutineHandle* own, Ending how, int* steps) {
    ++*steps;
    co_await waitFrame();
    ++*steps;
    switch (how) {
        case Ending::StopHandle: owner->stopRoutine(*own); break;
        case Ending::StopAll: owner->stopAllRoutines(); break;
        case Ending::Deactivate: owner->gameObject()->setActive(false); break;
        case Ending::Destroy: World::destroy(*owner->gameObject()); break;
    }
    co_await waitFrame();
    ++*steps;
}

}  // namespace

class RoutineTest : public EngineFixture {
protected:
    // One frame is run first, so tests begin between frames with the scene already playing.
    RoutineTest() {
        open("Stage");
        step();
    }
    Probe& first() { return component("/First"); }
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    std::vector<std::string> steps;
    const RoutineHandle h = first().startRoutine(beforeAndAfter(&steps));
    EXPECT_TRUE(h);
    EXPECT_EQ(steps, (std::vector<std::string>{"before"}));
    step();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
    // The routine ran off its end in that step, so its handle no longer counts as running.
    EXPECT_FALSE(engine.routines().isRunning(h));
}

TEST_F(RoutineTest, ShortWaitsEndOnTheNextFrame) {
    const struct {
        const char* name;
        WaitAwaiter wait;
    } cases[] = {
        {"waitSeconds(0)", waitSeconds(0)},     {"waitSeconds(0.001)", waitSeconds(0.001)},
        {"waitFrame()", waitFrame()},           {"waitRealtime(0)", waitRealtime(0)},
        {"waitRealtime(0.001)", waitRealtime(0.001)},
    };
    for (const auto& c : cases) {
        // Every wait is tried from both places, since a routine started inside an update could
        // otherwise be resumed in that same frame.
        for (bool midFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (midFrame ? " started in an update" : " started between frames"));
            bool done = false;
            if (midFrame) {
                // The lambda refers to locals of this iteration, which is fine only because the
                // step right below runs it before they go out of scope.
                first().onNextUpdate([&] { first().startRoutine(waitThenSet(c.wait, &done)); });
                step();
            } else {
                first().startRoutine(waitThenSet(c.wait, &done));
            }
            // In the update case a whole step has passed by now, and the wait must still be open:
            // the frame that starts a wait does not count towards it.
            EXPECT_FALSE(done);
            EXPECT_EQ(framesUntil([&] { return done; }), 1);
        }
    }
}

TEST_F(RoutineTest, WaitsOfWholeFramesWorthEndOnThatFrameExactly) {
    // Frames are seconds times rate: 0.5 s at 60 is 30 frames and 0.1 s at 30 is 3. An fps of -1
    // stands for the default, which runs at 60 here. The match is exact, so a rounding error in
    // the summed frame times that ended a wait one frame early or late would fail.
    const struct {
        const char* name;
        WaitAwaiter wait;
        int fps;
        int frames;
    } cases[] = {
        {"waitSeconds(1) at 60", waitSeconds(1), -1, 60},   {"waitRealtime(1) at 60", waitRealtime(1), -1, 60},
        {"waitSeconds(0.5) at 60", waitSeconds(0.5), -1, 30}, {"waitSeconds(3) at 60", waitSeconds(3), -1, 180},
        {"waitSeconds(1) at 30", waitSeconds(1), 30, 30},   {"waitSeconds(0.1) at 30", waitSeconds(0.1), 30, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Application::setTargetFrameRate(c.fps);
        bool done = false;
        first().onNextUpdate([&] { first().startRoutine(waitThenSet(c.wait, &done)); });
        step();
        EXPECT_EQ(framesUntil([&] { return done; }), c.frames);
    }
}

TEST_F(RoutineTest, ChainOfShortWaitsMovesEverySecondFrame) {
    std::vector<std::uint64_t> moves;
    const std::uint64_t f = frame();
    first().startRoutine(chainMove(&first(), &moves, 3));
    // The last move falls in f + 7; the frames after it show that no fifth move follows.
    step(10);
    EXPECT_EQ(moves, (std::vector<std::uint64_t>{f + 1, f + 3, f + 5, f + 7}));
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleRealTimeWaitsDoNot) {
    Time::setTimeScale(0);
    bool scaled = false, real = false, frameWait = false;
    first().startRoutine(waitThenSet(waitSeconds(0.5), &scaled));
    first().startRoutine(waitThenSet(waitRealtime(0.5), &real));
    first().startRoutine(waitThenSet(waitFrame(), &frameWait));
    step();
    EXPECT_TRUE(frameWait);
    // Half a second is 30 frames at 60, and the step above already used one of them.
    EXPECT_EQ(framesUntil([&] { return real; }), 29);
    step(1000);
    EXPECT_FALSE(scaled) << "a scaled wait stands still at time scale 0";
    Time::setTimeScale(1);
    // Nothing was added to the scaled wait at scale 0, so it still needs its full 30 frames.
    EXPECT_EQ(framesUntil([&] { return scaled; }), 30);

    // At 0.001 a frame is worth a thousandth of itself in scaled time.
    Time::setTimeScale(0.001f);
    bool crawl = false;
    real = false;
    // 0.001 scaled seconds at scale 0.001 last one real second, or 60 frames. The real wait of
    // 0.25 s takes the first 15 of them, which leaves 45.
    first().startRoutine(waitThenSet(waitSeconds(0.001), &crawl));
    first().startRoutine(waitThenSet(waitRealtime(0.25), &real));
    EXPECT_EQ(framesUntil([&] { return real; }), 15);
    EXPECT_FALSE(crawl);
    EXPECT_EQ(framesUntil([&] { return crawl; }), 45);
}

TEST_F(RoutineTest, StopByHandleEndsTheRoutineAlsoFromAnotherRoutine) {
    int count = 0;
    const RoutineHandle h = first().startRoutine(countFrames(&count));
    step(2);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(engine.routines().isRunning(h));
    first().stopRoutine(h);
    EXPECT_FALSE(engine.routines().isRunning(h));
    step(3);
    EXPECT_EQ(count, 2);

    // The stopper runs before its victim in the frame: the victim takes no step.
    int early = 0;
    RoutineHandle victim;
    // Routines are resumed in the order they were started, so the order of these two lines decides
    // who goes first. The handle is still empty at this point and is assigned before the stopper
    // reads it.
    first().startRoutine(stopAfterAFrame(&first(), &victim));
    victim = first().startRoutine(countFrames(&early));
    step(3);
    EXPECT_EQ(early, 0);
    EXPECT_FALSE(engine.routines().isRunning(victim));

    // The stopper runs after its victim: one step, then no more.
    int late = 0;
    RoutineHandle victim2 = first().startRoutine(countFrames(&late));
    first().startRoutine(stopAfterAFrame(&first(), &victim2));
    step(3);
    EXPECT_EQ(late, 1);
    // The stoppers must be gone as well, as each ended after its one frame.
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndAComponentsRoutinesDisablingDoesNot) {
    // The routine sits on a child, so that switching off the parent shows that inactivity reaches
    // down the hierarchy.
    Probe& child = component("/Parent/Child");
    int count = 0;
    const RoutineHandle h = child.startRoutine(countFrames(&count));
    child.setEnabled(false);
    step(2);
    EXPECT_EQ(count, 2) << "a disabled component keeps its routines";
    child.setEnabled(true);

    object("/Parent").setActive(false);
    EXPECT_FALSE(engine.routines().isRunning(h));
    object("/Parent").setActive(true);
    step(2);
    EXPECT_EQ(count, 2) << "routines do not come back with the object";

    int other = 0;
    const RoutineHandle h2 = first().startRoutine(countFrames(&other));
    World::destroy(object("/First"));
    // Checked before any step: the end must not wait until the object is cleaned up.
    EXPECT_FALSE(engine.routines().isRunning(h2)) << "destroy ends routines at once";
    step(2);
    EXPECT_EQ(other, 0);

    errors.clear();
    // The start gives back an empty handle and logs one error.
    EXPECT_FALSE(component("/Hidden").startRoutine(countFrames(&other)));
    EXPECT_EQ(errors.size(), 1u) << "a routine cannot start on an inactive object";
}

TEST_F(RoutineTest, RoutineThatEndsItsOwnLifeTakesNoFurtherStep) {
    // The order matters: each case needs /Second alive and active, so the deactivated object is
    // switched on again below and Destroy comes last.
    for (Ending how : {Ending::StopHandle, Ending::StopAll, Ending::Deactivate, Ending::Destroy}) {
        SCOPED_TRACE(int(how));
        Probe& owner = component("/Second");
        RoutineHandle own;
        int steps = 0;
        own = owner.startRoutine(endsItself(&owner, &own, how, &steps));
        step(4);
        EXPECT_EQ(steps, 2);
        EXPECT_FALSE(engine.routines().isRunning(own));
        EXPECT_EQ(engine.routines().count(), 0u);
        if (how == Ending::Deactivate) object("/Second").setActive(true);
        if (how == Ending::Destroy) {
            EXPECT_EQ(World::find("/Second"), nullptr);
            break;  // the last case: its object is gone
        }
    }
}

TEST_F(RoutineTest, RoutineThatThrowsIsReportedAndEnds) {
    int steps = 0;
    const RoutineHandle h = first().startRoutine(failsAfterAFrame(&steps));
    step(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(engine.routines().isRunning(h));
    // One error after three frames shows that the routine is not resumed and reported again. The
    // text must hold both the exception's message and the owner's class.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("routine broke"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Probe"), std::string::npos) << errors[0];
}

}  // namespace sl::test
