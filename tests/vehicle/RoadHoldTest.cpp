// The hold round a loop: a car over the top slower than the bend holds it on its own is
// kept on the deck down the far side; one far too slow is let go and falls; one that
// comes in off the line and crooked is brought back over it, heading along the deck.
#include "VehicleFixture.h"
#include "core/DebugLog.h"
#include "physics/MeshCollider.h"
#include "vehicle/RoadHold.h"

#include <cmath>
#include <numbers>

namespace sl::test {
namespace {

constexpr float kRadius = 8, kShift = 12, kLeadIn = 12;
const Vec3 kAcross{1, 0, 0};

// A circle standing on the ground along +z, sliding kShift to the right as it turns,
// with straight road into it and out of it; a point every 5 degrees.
Vec3 loopPoint(float turn) {
    const float side = kShift * (turn - std::sin(turn)) / (2 * std::numbers::pi_v<float>);
    return {side, kRadius * (1 - std::cos(turn)), kLeadIn + kRadius * std::sin(turn)};
}

StripInput loopRoad() {
    StripInput in;
    in.width = 12;
    in.across = kAcross;
    for (int k = 0; k < 4; ++k) in.path.push_back({0, 0, float(k) * kLeadIn / 4});
    for (int k = 0; k <= 72; ++k) in.path.push_back(loopPoint(glm::radians(5.0f * float(k))));
    for (int k = 1; k <= 4; ++k) in.path.push_back({kShift, 0, kLeadIn + float(k) * 4});
    return in;
}

class RoadHoldTest : public VehicleFixture {
protected:
    RoadHold& layLoop() {
        auto o = std::make_unique<GameObject>("Loop");
        o->setActive(false);
        GameObject* loop = engine.activeScene().addRoot(std::move(o));
        loop->setPosition({0, 0.02f, 0});
        loop->addComponent<MeshCollider>()->setStrip(loopRoad());
        RoadHold* hold = loop->addComponent<RoadHold>();
        loop->setActive(true);
        return *hold;
    }
    // The car on the deck at `turn` round the loop, heading along it at `speed`, turned
    // `yawDegrees` off its heading and `side` metres right of the line.
    void placeCar(float turn, float speed, float yawDegrees = 0, float side = 0) {
        const float step = 0.01f;
        const Vec3 p = loopPoint(turn), tangent = glm::normalize(loopPoint(turn + step) - loopPoint(turn - step));
        const Vec3 lateral = glm::normalize(kAcross - tangent * glm::dot(tangent, kAcross));
        const Vec3 normal = glm::cross(tangent, lateral);
        const Vec3 heading = glm::angleAxis(glm::radians(-yawDegrees), normal) * tangent;
        carObject().setPosition(p + Vec3(0, 0.02f, 0) + normal * 0.4f + lateral * side);
        carObject().setEulerAngles(eulerFromQuat(glm::quatLookAtLH(heading, normal)));
        body().setVelocity(heading * speed);
    }
    // Metres from the loop's line across the deck and above it, at the car's place now.
    float fromTheAxis() {
        const Vec3 p = carObject().position();
        return std::hypot(p.y - 0.02f - kRadius, p.z - kLeadIn);
    }
};

TEST_F(RoadHoldTest, OverTheTopTooSlowForTheBendAloneTheCarIsHeldDownTheFarSide) {
    open("Ramp");
    layLoop();
    // 7.5 m/s over the top: the bend asks for half what gravity pulls, so without
    // the hold the wheels would leave the deck.
    placeCar(std::numbers::pi_v<float>, 7.5f);
    float farthest = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        farthest = std::max(farthest, kRadius - fromTheAxis());
    }
    EXPECT_LT(farthest, 1.0f) << "its middle stands under a metre off the deck";
    EXPECT_LT(carObject().position().z, kLeadIn - 3) << "on its way down the far side";
}

TEST_F(RoadHoldTest, FarTooSlowOverTheTopTheCarIsLetGoAndFalls) {
    open("Ramp");
    RoadHold& hold = layLoop();
    placeCar(std::numbers::pi_v<float>, 2);
    frames(3);
    EXPECT_EQ(hold.holding(), 0);
    seconds(0.8);
    EXPECT_LT(carObject().position().y, 2 * kRadius - 3) << "fallen from the top";
    EXPECT_EQ(hold.holding(), 0) << "and not caught again on the way down";
}

TEST_F(RoadHoldTest, ACarComingInOffTheLineAndCrookedIsBroughtBackAlongIt) {
    open("Ramp");
    layLoop();
    struct Case {
        float yawDegrees, side;
    };
    for (const Case c : {Case{8, 0}, Case{-8, 2.5f}, Case{0, -3}}) {
        SCOPED_TRACE("yaw " + std::to_string(c.yawDegrees) + ", " + std::to_string(c.side) + " right");
        placeCar(glm::radians(20.0f), 20, c.yawDegrees, c.side);
        seconds(0.9);  // up to about the top
        const Vec3 p = carObject().position();
        const float turn = std::atan2(p.z - kLeadIn, kRadius - (p.y - 0.02f));
        const float wanted = loopPoint(turn < 0 ? turn + 2 * std::numbers::pi_v<float> : turn).x;
        EXPECT_GT(p.y, kRadius) << "up past the loop's middle";
        EXPECT_NEAR(p.x, wanted, 1.2) << "back over the line";
        EXPECT_GT(glm::dot(carObject().up(), glm::normalize(Vec3(p.x, kRadius + 0.02f, kLeadIn) - p)), 0.95f)
            << "standing on the deck";
    }
}

TEST_F(RoadHoldTest, WithoutARoadStripOnItsObjectItSaysSoOnceAndHoldsNothing) {
    std::vector<std::string> errors;
    Connection id = DebugLog::lines().connect([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    open("Ramp");
    auto o = std::make_unique<GameObject>("Bare");
    o->setActive(false);
    GameObject* bare = engine.activeScene().addRoot(std::move(o));
    RoadHold* hold = bare->addComponent<RoadHold>();
    bare->setActive(true);
    seconds(0.5);
    id.disconnect();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("RoadHold on /Bare: needs a road strip"), std::string::npos) << errors[0];
    EXPECT_EQ(hold->holding(), 0);
}

}  // namespace
}  // namespace sl::test
