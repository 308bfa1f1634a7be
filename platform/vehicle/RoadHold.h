#pragma once
// Holds cars on a road strip that turns over itself, such as a vertical loop, where the
// tyres' grip alone cannot keep a car on its line. It acts on the strip of the
// MeshCollider on its own object (its path, width and fixed across direction), at every
// physics step, on each driven car whose chassis is over the deck and near it:
//   - presses the car onto the deck, along the deck's normal, with what the car's speed
//     round the bend lacks of `contact` g of load on its wheels;
//   - damps the car's sideways speed across the deck and springs it back over the line;
//   - turns the car's body towards the deck's heading and normal.
// A car that needs more than `assist` g of pressing to stay on (far too slow over the
// top), or that has all but stopped on a deck facing down, is let go, and stays let go
// until it has left the strip: it falls as it would without the hold.
// The hold eases in and out over `ease` metres at either end of the strip, so a car
// meets no jolt where the strip joins the road. Without a strip on its object it does
// nothing and says so in the log.
#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/Reflect.h"

class btRigidBody;

namespace sl {

class PhysicsWorld;
class StepAction;

class RoadHold : public Component {
    SL_COMPONENT(RoadHold)
public:
    RoadHold();
    ~RoadHold() override;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

    // How many cars it holds now (for tests and the console).
    int holding() const { return holding_; }

private:
    struct Station {  // one point of the line, in the world
        Vec3 point, tangent, normal, lateral;
        float along = 0;  // metres from the strip's start
        float bend = 0;   // curvature towards the normal, 1/m
    };
    struct Track {
        const btRigidBody* body = nullptr;
        size_t index = 0;     // the point it was nearest at the last step
        bool tracking = false;
        bool released = false;
    };

    bool ensureAction();
    void dropAction();
    bool buildStations();
    void fixedStep(float dt);
    // Whether it held the car this step.
    bool holdCar(btRigidBody& body, Track& track, float dt);
    size_t nearest(const Vec3& p, const Track& track) const;
    Track& trackOf(const btRigidBody* body);

    // Scene fields.
    float contact_ = 1.0f;  // g of wheel load kept
    float assist_ = 1.5f;   // g of pressing at most
    float ease_ = 6.0f;     // metres
    float sideSpring_ = 1.5f;  // 1/s: how quickly it aims the car back over the line
    float sideDamping_ = 8;    // 1/s: how quickly sideways slip dies away
    float turnTake_ = 15;      // 1/s: how quickly the body is turned to the deck

    // Runtime.
    std::vector<Station> stations_;
    Vec3 boxLow_{0}, boxHigh_{0};
    float halfWidth_ = 0;
    std::vector<Track> tracks_;
    int holding_ = 0;
    bool complained_ = false;  // about a missing strip, since it was last switched on
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<StepAction> action_;
};

}  // namespace sl
