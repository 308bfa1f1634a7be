// Every course, driven on real physics by the autopilot with the default car and then
// with each of the others, and every start: the car stands on the road with all four wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "Catalogue.h"
#include "LevelSession.h"

namespace {

using catalogue::kLevelCount;
using catalogue::kVehicleCount;

const std::vector<CentreLine>& centreLines() {
    static const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    return lines;
}

// The timer's seconds of the advised drive the medal targets were set from.
double advisedDrive(int level) {
    static const nlohmann::json drives = [] {
        std::ifstream in(STUNTLINE_MEDAL_DRIVES);
        return nlohmann::json::parse(in);
    }();
    return drives.at("levels").at(size_t(level - 1)).at("advised").get<double>();
}

// Game seconds a course may take: half as long again as advised, and a margin.
double driveLimit(const CentreLine& line) { return 1.5 * advisedSeconds(line) + 15; }

TEST(Courses, EveryLevelHasItsCentreLine) { ASSERT_EQ(centreLines().size(), size_t(kLevelCount)); }

TEST(Courses, EveryStartPutsAllFourWheelsOnTheRoad) {
    ConsoleSession game;
    for (int level = 1; level <= kLevelCount; ++level) {
        loadLevel(game, level);
        game.ok("frames 60");
        EXPECT_EQ(game.ok("get CarController.wheelsOnGround"), "ok 4") << "level " << level;
        EXPECT_NEAR(std::abs(numberOf(game.ok("get CarController.speedKmh"))), 0, 0.5) << "level " << level << " at rest";
    }
}

void expectTimedRunAndItsGhost(ConsoleSession& game, int level, const CentreLine& line, double seconds);

class CourseDrive : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, CourseDrive, ::testing::Range(1, kLevelCount + 1),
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
    // The medal targets come from this drive: a course or car that drives differently
    // now wants them set again (scripts/medal-drives.sh).
    EXPECT_NEAR(time, advisedDrive(level), 0.05 * advisedDrive(level)) << "level " << level;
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

INSTANTIATE_TEST_SUITE_P(Fleet, FleetCourseDrive, ::testing::Combine(::testing::Range(1, kVehicleCount),
                                                                  ::testing::Range(1, kLevelCount + 1)),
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

// Where a car is against a centre line: metres along it, metres to the right of it, and
// the road's height there.
struct LinePlace {
    double along = 0, right = 0, roadY = 0;
};

LinePlace placeOn(const CentreLine& line, double x, double z) {
    LinePlace best;
    double nearest = 1e18, along = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const CentrePoint &a = line[i], &b = line[i + 1];
        const double ux = b.x - a.x, uz = b.z - a.z, length = std::hypot(ux, uz);
        if (length < 1e-6) continue;
        const double t = std::clamp(((x - a.x) * ux + (z - a.z) * uz) / (length * length), 0.0, 1.0);
        const double px = a.x + ux * t, pz = a.z + uz * t, d = std::hypot(x - px, z - pz);
        if (d < nearest) {
            nearest = d;
            // +x is right of +z: the cross product's sign says which side.
            best = {along + t * length, ((x - a.x) * uz - (z - a.z) * ux) / length, a.y + (b.y - a.y) * t};
        }
        along += length;
    }
    return best;
}

// Metres along the line to its first point advising at most `speed`, and to the last one.
std::pair<double, double> stretchAdvising(const CentreLine& line, double speed) {
    double along = 0, first = -1, last = -1;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) along += std::hypot(line[i].x - line[i - 1].x, line[i].z - line[i - 1].z);
        if (line[i].speed <= speed + 0.01) {
            if (first < 0) first = along;
            last = along;
        }
    }
    return {first, last};
}

// A driver who strays: at a rail's end where the road narrows onto a bridge, and flat out
// into the rails of a long straight. The rail ends are funnelled in, so the car is turned
// onto the deck, not held against an end; the fast rails stand tall, so the car scrapes
// along them and stays on the road instead of riding up and over.
struct StrayCase {
    const char* what;
    int level, vehicle;
    double flatFrom;  // metres along the line from which the driver holds full throttle (never when negative)
    double strayAt;   // and from which it aims `lane` metres right of the centre line
    double lane;
    double until;     // metres along the line the car must get to (level 4's finish is 988 m in), or past the bridge when negative
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.what; }

class StrayDrive : public ::testing::TestWithParam<StrayCase> {};

INSTANTIATE_TEST_SUITE_P(Rails, StrayDrive,
                         ::testing::Values(StrayCase{"BridgeRailEndNoseOn", 1, 0, -1, 0, 4.9, -1},
                                           StrayCase{"BridgeRailEndNoseOnLeft", 1, 0, -1, 0, -4.9, -1},
                                           StrayCase{"TopSpeedIntoTheRail", 4, 9, 780, 900, 8, 985},
                                           StrayCase{"TopSpeedIntoTheRailHeavy", 4, 7, 780, 900, 8, 985},
                                           StrayCase{"FlatOutRoundABend", 2, 9, 150, 150, 0, 380}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(StrayDrive, TheRailsTurnTheCarAlongAndKeepItOnTheRoad) {
    const StrayCase c = GetParam();
    const CentreLine& line = centreLines().at(size_t(c.level - 1));
    const double until = c.until >= 0 ? c.until : stretchAdvising(line, 18).second + 5;
    ConsoleSession game;
    if (c.vehicle) game.ok("set store Player" + std::to_string(c.vehicle) + " 1");
    loadLevel(game, c.level, c.vehicle);
    const std::string car = "/Vehicles/Car" + std::to_string(c.vehicle);
    Autopilot driver(game, line, car);
    LinePlace at;
    double fastest = 0, slowestOnceGoing = 1e9, strayedAt = 0, t = 0;
    for (; t < 90 && at.along < until; t += 0.25) {
        if (c.flatFrom >= 0 && at.along >= c.flatFrom) driver.flatOut();
        if (at.along >= c.strayAt && strayedAt == 0) {
            driver.holdLane(c.lane);
            strayedAt = std::abs(numberOf(game.ok("get " + car + ".speedKmh")));
        }
        const DriveResult r = driver.driveToFinish(0.25);
        ASSERT_EQ(r.fellAt, "") << "off the road at " << at.along << " m";
        const auto p = numbersOf(game.ok("get position " + car));
        at = placeOn(line, p.at(0), p.at(2));
        const double kmh = std::abs(numberOf(game.ok("get " + car + ".speedKmh")));
        fastest = std::max(fastest, kmh);
        if (t > 3) slowestOnceGoing = std::min(slowestOnceGoing, kmh);
        if (at.along < c.strayAt) continue;
        EXPECT_LT(std::abs(at.right), 6.0) << "outside the rails at " << at.along << " m, " << kmh << " km/h";
        EXPECT_LT(p.at(1) - at.roadY, 2.0) << "riding up the rail at " << at.along << " m, " << kmh << " km/h";
    }
    EXPECT_GE(at.along, until) << "held at " << at.along << " m, " << at.right << " m right of the centre line, "
                               << t << " s in, at " << numberOf(game.ok("get " + car + ".speedKmh")) << " km/h";
    EXPECT_GT(slowestOnceGoing, 15) << "a rail end stopped the car";
    std::printf("%s: strayed at %.0f km/h, %.0f m in, fastest %.0f km/h\n", c.what, strayedAt, at.along, fastest);
}

// A loop: taken at the advised speed the car goes up, over the top upside down and down,
// and comes out on the road beyond it at speed, also from a stand at the checkpoint before
// it (where a fall puts the car back) in the car slowest to get going; taken far too slowly
// it never gets over the top (the deck lets it go, and it falls back).
struct LoopCase {
    const char* what;
    int level, vehicle;
    double pace;  // of the advised speeds, from a little before the loop
    bool over;
    bool fromAStand = false;  // stops at the checkpoint before the loop first
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.what; }

class LoopDrive : public ::testing::TestWithParam<LoopCase> {};

INSTANTIATE_TEST_SUITE_P(Loop, LoopDrive,
                         ::testing::Values(LoopCase{"AtTheAdvisedSpeed", 14, 0, 1, true},
                                           LoopCase{"AtTheAdvisedSpeedHeaviest", 14, 7, 1, true},
                                           LoopCase{"AtTheAdvisedSpeedFastest", 14, 9, 1, true},
                                           LoopCase{"FromAStandSlowestToGetGoing", 14, 5, 1, true, true},
                                           LoopCase{"FarTooSlow", 14, 0, 0.55, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(LoopDrive, OverTheTopAndOutOnTheRoadBeyond) {
    const LoopCase c = GetParam();
    const CentreLine& line = centreLines().at(size_t(c.level - 1));
    size_t first = 0, last = 0;
    double top = -1e9;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i].looped) {
            if (!first) first = i;
            last = i;
            top = std::max(top, line[i].y);
        }
    ASSERT_GT(first, 0u) << "level " << c.level << " has a loop";
    const CentrePoint &entry = line[first - 1], &exit = line[last + 1], &beyond = line[last + 2];
    const double run = std::hypot(beyond.x - exit.x, beyond.z - exit.z);
    const double ux = (beyond.x - exit.x) / run, uz = (beyond.z - exit.z) / run;

    ConsoleSession game;
    if (c.vehicle) game.ok("set store Player" + std::to_string(c.vehicle) + " 1");
    loadLevel(game, c.level, c.vehicle);
    const std::string car = "/Vehicles/Car" + std::to_string(c.vehicle);
    Autopilot driver(game, line, car);
    double highest = -1e9, outAt = 0, since = -1;
    bool out = false, stood = !c.fromAStand;
    for (double t = 0; t < 150 && !out && (since < 0 || t - since < 20); t += 0.25) {
        const DriveResult r = driver.driveToFinish(0.25);
        ASSERT_FALSE(c.over && !r.fellAt.empty()) << "fell off at " << r.fellAt << ", " << highest << " m up at most";
        const auto p = numbersOf(game.ok("get position " + car));
        if (!stood && std::hypot(p.at(0) - entry.x, p.at(2) - entry.z) < 148) {
            for (int k = 0; k < 200 && std::abs(numberOf(game.ok("get " + car + ".speedKmh"))) > 0.5; ++k) {
                game.ok("drive 0 0 1");
                game.ok("frames 3");
            }
            stood = true;
        }
        if (since < 0 && std::hypot(p.at(0) - entry.x, p.at(2) - entry.z) < 100) {
            driver.pace(c.pace);
            since = t;
        }
        if (since < 0) continue;
        highest = std::max(highest, p.at(1));
        const double ahead = (p.at(0) - exit.x) * ux + (p.at(2) - exit.z) * uz;
        const double right = (p.at(0) - exit.x) * uz - (p.at(2) - exit.z) * ux;
        out = ahead > 30 && std::abs(right) < 6 && std::abs(p.at(1) - exit.y) < 2;
        if (out) outAt = std::abs(numberOf(game.ok("get " + car + ".speedKmh"))) / 3.6;
    }
    std::printf("%s: %.1f m up of %.1f, %s\n", c.what, highest - entry.y, top - entry.y,
                out ? ("out at " + std::to_string(outAt) + " m/s").c_str() : "not out");
    if (c.over) {
        EXPECT_GT(highest, top - 2) << "up to the top";
        EXPECT_TRUE(out) << "out on the road beyond the loop";
        EXPECT_GT(outAt, 15) << "at speed";
    } else {
        EXPECT_LT(highest, top - 3) << "never over the top";
        EXPECT_FALSE(out);
    }
}

}  // namespace
