// Every vehicle's handling against what the courses ask of it, on the proving ground:
// a top speed the courses can use, a tap of steering that ends when the finger lifts,
// a car that rights itself after a crooked landing or a roll, a landing with the
// wheel held that corners instead of spinning, and a rail that holds at top speed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Catalogue.h"
#include "ProvingGround.h"

namespace sl::test {
namespace {

// The fastest speed any course advises anywhere, in km/h.
double fastestAdvisedKmh() {
    std::ifstream in(SL_TOOLS "/generated/centrelines.json");
    const auto lines = nlohmann::json::parse(in);
    double fastest = 0;
    for (const auto& level : lines["levels"])
        for (const auto& point : level) fastest = std::max(fastest, point[3].get<double>());
    return fastest * 3.6;
}

class Handling : public ::testing::TestWithParam<int> {
protected:
    static ProvingGround& field() {
        static ProvingGround ground(PROVING_GROUND);
        return ground;
    }
};

TEST_P(Handling, TopSpeedIsWithinReachOfTheCourses) {
    const double advised = fastestAdvisedKmh();
    const TopSpeedRun run = field().flatOut(GetParam());
    EXPECT_GE(run.topKmh, advised) << "every course can be driven at its advised speed";
    EXPECT_LE(run.topKmh, advised * 1.5) << "flat out is not far beyond what any course is built for";
}

TEST_P(Handling, ATapOfSteeringEndsWhenTheFingerLifts) {
    const TapTurn turn = field().tap(GetParam());
    EXPECT_GT(turn.duringDegrees, 2) << "a tap turns the car";
    EXPECT_LT(turn.afterDegrees, turn.duringDegrees * 0.5) << "most of the turn happens under the finger";
}

TEST_P(Handling, RightsItselfFromItsSideWithinTwoSeconds) {
    const Recovery r = field().thrownOnItsSide(GetParam());
    EXPECT_GE(r.seconds, 0) << "back on four wheels, upright";
    EXPECT_LE(r.seconds, 2);
    EXPECT_LT(r.metresOnItsSide, 15) << "no long slide on its side";
}

TEST_P(Handling, RightsItselfAfterACrookedLandingWithinTwoSeconds) {
    const Recovery r = field().crookedLanding(GetParam());
    EXPECT_GE(r.seconds, 0);
    EXPECT_LE(r.seconds, 2);
}

TEST_P(Handling, ALandingWithTheWheelHeldCornersInsteadOfSpinning) {
    const LandingSpin spin = field().landingWithWheelHeld(GetParam());
    ASSERT_GE(spin.touchSeconds, 0) << "it landed";
    EXPECT_LT(spin.degrees, 25) << "in the 0.45 s after touching down";
}

TEST_P(Handling, TheRailHoldsItAtTopSpeedAndTurnsItAside) {
    const float top = field().flatOut(GetParam(), 30).topKmh;
    const RailRun run = field().alongTheRail(GetParam(), top);
    EXPECT_FALSE(run.crossed) << "over the rail";
    EXPECT_LT(run.highestClimbMetres, 1.2) << "the rail is not a ramp";
    EXPECT_LT(std::fabs(run.headingDegrees), 60) << "three seconds later it drives on, turned aside, not spun round";
    EXPECT_GT(run.endKmh, top * 0.5f) << "scraping along, not stopped or spun round";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, Handling, ::testing::Range(0, catalogue::kVehicleCount));

}  // namespace
}  // namespace sl::test
