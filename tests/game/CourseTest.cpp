// Every course, driven on real physics by the autopilot with the default car and then
// with each of the others, and every start: the car stands on the road with all four wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Autopilot.h"
#include "LevelSession.h"

namespace {

constexpr int kLevels = 40;

const std::vector<CentreLine>& centreLines() {
    static const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    return lines;
}

// Game seconds a course may take: half as long again as advised, and a margin.
double driveLimit(const CentreLine& line) { return 1.5 * advisedSeconds(line) + 15; }

TEST(Courses, EveryLevelHasItsCentreLine) { ASSERT_EQ(centreLines().size(), size_t(kLevels)); }

TEST(Courses, EveryStartPutsAllFourWheelsOnTheRoad) {
    ConsoleSession game;
    for (int level = 1; level <= kLevels; ++level) {
        loadLevel(game, level);
        game.ok("frames 60");
        EXPECT_EQ(game.ok("get CarController.wheelsOnGround"), "ok 4") << "level " << level;
        EXPECT_NEAR(std::abs(numberOf(game.ok("get CarController.speedKmh"))), 0, 0.5) << "level " << level << " at rest";
    }
}

void expectTimedRunAndItsGhost(ConsoleSession& game, int level, const CentreLine& line, double seconds);

class CourseDrive : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, CourseDrive, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_P(CourseDrive, TheAutopilotFinishesInTimeWithoutFallingOff) {
    const int level = GetParam();
    const CentreLine& line = centreLines().at(size_t(level - 1));
    // Half as long again as the advised speeds take, and time to get going.
    const double limit = driveLimit(line);
    ConsoleSession game;
    loadLevel(game, level);
    const DriveResult r = Autopilot(game, line).driveToFinish(limit);
    ASSERT_TRUE(r.won) << "level " << level << ": no win within " << limit << " s; the car is at " << r.where;
    RecordProperty("seconds", std::to_string(r.seconds));
    std::printf("level %d finished in %.1f s (limit %.0f s)\n", level, r.seconds, limit);
    EXPECT_EQ(game.ok("get store PlayedLevel"), "ok " + std::to_string(level));
    EXPECT_EQ(countOf(game.allEvents(), "event analytics level_complete level_index=" + std::to_string(level)), 1);
    // Each fail zone entry asks for an interstitial too: only the finish may have.
    EXPECT_EQ(countOf(game.allEvents(), "event log \"SHOW INTERSTITIAL\""), 1) << "level " << level << ": fell off at " << r.fellAt;
    EXPECT_EQ(r.fellAt, "") << "level " << level;
    expectTimedRunAndItsGhost(game, level, line, r.seconds);
}

// Where the ghost is from the car.
double ghostGap(ConsoleSession& game, const std::string& car) {
    const auto a = numbersOf(game.ok("get position /Ghost"));
    const auto b = numbersOf(game.ok("get position " + car));
    if (a.size() != 3 || b.size() != 3) return 1e9;
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The drive just won holds a medal and its time as the best, and on the next play its
// ghost follows the same drive: half of it again, and the ghost is where the car is.
void expectTimedRunAndItsGhost(ConsoleSession& game, int level, const CentreLine& line, double seconds) {
    const std::string n = std::to_string(level);
    const std::string medal = game.ok("get medal " + n);
    EXPECT_NE(medal, "ok none") << "level " << level;
    const double time = numberOf(game.ok("get level-timer"));
    EXPECT_NEAR(numberOf(game.ok("get best-time " + n)), time, 0.001) << "level " << level;
    std::printf("level %d: %.2f s on the timer, %s\n", level, time, medal.c_str() + 3);
    game.ok("call GamePlay.restart");
    game.ok("frames 2");
    ASSERT_EQ(game.ok("get ghost"), "ok on") << "level " << level;
    Autopilot(game, line).driveToFinish(seconds / 2);
    EXPECT_EQ(game.ok("get active /Ghost/Model"), "ok true") << "level " << level;
    EXPECT_LT(ghostGap(game, "/Vehicles/Car0"), 1.0) << "level " << level << " after " << game.ok("get level-timer");
}

// Every other vehicle finishes every course too, without falling off: heavy or light,
// each is fit for the jumps, gaps, narrow bridges and tunnels.
class FleetCourseDrive : public ::testing::TestWithParam<std::tuple<int, int>> {};

INSTANTIATE_TEST_SUITE_P(Fleet, FleetCourseDrive, ::testing::Combine(::testing::Range(1, 10), ::testing::Range(1, kLevels + 1)),
                         [](const auto& info) {
                             return "Car" + std::to_string(std::get<0>(info.param)) + "Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_P(FleetCourseDrive, TheAutopilotFinishesWithoutFallingOff) {
    const auto [vehicle, level] = GetParam();
    const CentreLine& line = centreLines().at(size_t(level - 1));
    const double limit = driveLimit(line);
    ConsoleSession game;
    game.ok("set store Player" + std::to_string(vehicle) + " 1");
    loadLevel(game, level, vehicle);
    const DriveResult r = Autopilot(game, line, "/Vehicles/Car" + std::to_string(vehicle)).driveToFinish(limit);
    EXPECT_TRUE(r.won) << "car " << vehicle << " level " << level << ": no win within " << limit << " s; the car is at "
                       << r.where << "; fell off at " << r.fellAt;
    EXPECT_EQ(r.fellAt, "") << "car " << vehicle << " level " << level;
}

}  // namespace
