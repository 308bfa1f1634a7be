// Hard hits and big landings: what one physics step has to show to count as one, and
// the real car telling them as it lands a drop and drives into a wall.
#include <vector>

#include "VehicleFixture.h"
#include "vehicle/JoltDetector.h"

namespace sl::test {

namespace {

constexpr float kStep = 1.0f / 60;

// The fields run: step length, wheels down, velocity, the car's place, speed of a hit, contact
// point. Place and contact differ in each of these helpers, so the position of a told jolt shows
// which of the two it was taken from.
JoltDetector::Step flying(float fallSpeed) { return {kStep, 0, Vec3(0, -fallSpeed, 0), Vec3(0, 5, 0), 0, Vec3(0)}; }
// The speed at touchdown is given apart from that of the flight before it, so a case can fall at
// 20 and touch at 0, which must tell nothing.
JoltDetector::Step touching(float fallSpeed) { return {kStep, 4, Vec3(0, -fallSpeed, 0), Vec3(1, 2, 3), 0, Vec3(0)}; }
JoltDetector::Step hit(float speed) { return {kStep, 4, Vec3(0, 0, 10), Vec3(1, 2, 3), speed, Vec3(7, 1, 9)}; }
JoltDetector::Step rolling() { return {kStep, 4, Vec3(0, 0, 10), Vec3(1, 2, 3), 0, Vec3(0)}; }

struct Told {
    CarJolt::Kind kind;
    float strength;
    Vec3 position;
};

struct JoltCase {
    const char* name;
    std::vector<JoltDetector::Step> steps;
    std::vector<Told> told;
};

std::vector<JoltDetector::Step> flight(int steps, float fallSpeed) {
    return std::vector<JoltDetector::Step>(size_t(steps), flying(fallSpeed));
}

// The fold appends left to right, so the steps keep the order of the arguments. Each part has to
// be a container, which is why lone steps come wrapped in S{}.
template <class... Parts>
std::vector<JoltDetector::Step> join(Parts... parts) {
    std::vector<JoltDetector::Step> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

using S = std::vector<JoltDetector::Step>;
// Strength grows with speed and stops at 1: a landing at 7 gives 0.5 and one at 30 gives 1; a hit
// at 8 gives 0.5 and one at 16 gives 1. Time matters as well: 30 steps in the air (half a second)
// make a landing where 10 at the same speed do not, and hits on successive steps are one while
// hits 30 steps apart are two.
const JoltCase kCases[] = {
    {"BigLandingAtTheCar", join(flight(30, 7), S{touching(7)}), {{CarJolt::Kind::Landing, 0.5f, Vec3(1, 2, 3)}}},
    {"HarderThanHardIsOne", join(flight(60, 30), S{touching(30)}), {{CarJolt::Kind::Landing, 1, Vec3(1, 2, 3)}}},
    {"AHopIsNoLanding", join(flight(10, 7), S{touching(7)}), {}},
    {"ASoftLandingIsNone", join(flight(60, 2), S{touching(2)}), {}},
    {"ThePutBackCarLandsAtRest", join(flight(60, 20), S{touching(0)}), {}},
    {"AHitAtItsContact", S{rolling(), hit(8)}, {{CarJolt::Kind::Impact, 0.5f, Vec3(7, 1, 9)}}},
    {"AScrapeIsNoHit", S{hit(2), hit(3), hit(2)}, {}},
    {"AHitOverStepsIsOne", S{hit(8), hit(6), hit(5)}, {{CarJolt::Kind::Impact, 0.5f, Vec3(7, 1, 9)}}},
    {"TheBellyOnALandingIsNoSecondHit", join(flight(30, 7), S{touching(7), hit(9)}),
     {{CarJolt::Kind::Landing, 0.5f, Vec3(1, 2, 3)}}},
    {"TwoHitsApartAreTwo", join(S{hit(8)}, S(30, rolling()), S{hit(16)}),
     {{CarJolt::Kind::Impact, 0.5f, Vec3(7, 1, 9)}, {CarJolt::Kind::Impact, 1, Vec3(7, 1, 9)}}},
};

class JoltSteps : public ::testing::TestWithParam<JoltCase> {};

INSTANTIATE_TEST_SUITE_P(Detector, JoltSteps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(JoltSteps, TellsWhatTheStepsShow) {
    // One detector sees the whole sequence, because time in the air and a lasting hit span several
    // steps. A new one for each case keeps the cases independent.
    JoltDetector detector;
    std::vector<CarJolt> told;
    for (const auto& s : GetParam().steps)
        if (auto j = detector.step(s)) told.push_back(*j);
    // Fatal on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(told.size(), GetParam().told.size());
    for (size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].kind, GetParam().told[i].kind) << i;
        EXPECT_NEAR(told[i].strength, GetParam().told[i].strength, 1e-4) << i;
        EXPECT_EQ(told[i].position, GetParam().told[i].position) << i;
    }
}

class CarJolts : public VehicleFixture {
protected:
    void SetUp() override {
        open("Jolts");
        // Listening starts only after this second, so whatever the car tells while it first comes
        // to rest is not in heard.
        seconds(1);
        id = JoltDetector::jolts().connect([this](const CarJolt& j) { heard.push_back(j); });
    }
    // The callback captures this, and jolts() does not belong to the fixture, so the connection
    // has to end before the fixture does.
    void TearDown() override { id.disconnect(); }
    std::vector<CarJolt> heard;
    Connection id;
};

TEST_F(CarJolts, SettlingAndDrivingOnTheFlatTellNothing) {
    drive(0.6f, 0.3f, 0);
    seconds(2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(CarJolts, ADropLandsOnceWhereTheCarIs) {
    carObject().setPosition(Vec3(0, 8, 0));
    seconds(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, CarJolt::Kind::Landing);
    EXPECT_EQ(heard[0].car, &car());
    EXPECT_GT(heard[0].speed, 9) << "about 12 m/s after an 8 m fall";
    EXPECT_NEAR(heard[0].position.y, 0.5, 0.5);
}

TEST_F(CarJolts, DrivenIntoAWallItHitsAtTheWall) {
    drive(1, 0, 0);
    // Stops at the first jolt or after 360 frames, so heard[0] is the first contact and not a
    // later bounce.
    for (int i = 0; i < 60 * 6 && heard.empty(); ++i) frames(1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].kind, CarJolt::Kind::Impact);
    EXPECT_NEAR(heard[0].position.z, 29.5, 0.3) << "the wall's face";
    EXPECT_GT(heard[0].strength, 0.25f);
}

}  // namespace sl::test
