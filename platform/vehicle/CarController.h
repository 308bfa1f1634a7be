#pragma once
// A drivable car on Bullet's raycast vehicle: four wheels with suspension under the
// chassis of its object (a Rigidbody with a BoxCollider), engine force, brakes and
// speed-sensitive steering, stepped with the physics world's fixed steps.
//
// Wheels sit at the corners of a rectangle of `wheelbase` (front to back, along +z)
// by `track` (left to right), at `wheelHeight` above the object's origin, which is
// the body's centre of mass: put the origin low in the chassis (the BoxCollider's
// center above it) and the car keeps its wheels on the road through curves.
// `rollInfluence` sets how much of the tyres' side force tips the body (0: none).
// While no wheel touches, roll and pitch are damped (`airDamping`), so the car
// lands on its wheels after a jump; tipped far over with two wheels or fewer down it
// turns back upright by itself, and on the road its body never turns faster than
// its steered wheels point it (an arcade car: no spins, no slides on its side).
//
// Inputs: throttle −1..1 (backwards below walking pace turns into reverse, otherwise
// into braking), steer −1..1 (+ is right), brake 0..1. The driven car reads
// DriveInput; a stopped engine gives no drive force (brakes still work).
//
// When a car starts, its `role` (CarRole.h) decides: a display car stays undriven;
// otherwise it reads the driver's inputs, and as the player's car the on-screen
// driving controls bind to it when `onScreenControls` is on. The dashboard binds to
// every starting car.
//
// Its hard hits and big landings go out through JoltDetector::jolts() in its update.
#include <memory>
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"
#include "vehicle/CarRole.h"
#include "vehicle/DriveInput.h"
#include "vehicle/JoltDetector.h"

class btRaycastVehicle;
class btRigidBody;

namespace sl {

class PhysicsWorld;
class StepAction;
class Rigidbody;
class WheelRaycaster;

class CarController : public Component {
    SL_COMPONENT(CarController)
public:
    CarController();
    ~CarController() override;

    // The first live, enabled car in the loaded scenes.
    static CarController* active();
    // The car the on-screen controls drive and the one the dashboard shows (or none).
    static CarController* controlsTarget();
    static CarController* dashboardTarget();

    bool engineOn() const { return engineOn_; }
    void setEngineOn(bool on) { engineOn_ = on; }
    // A running engine stops, a stopped one starts.
    void toggleEngine() { engineOn_ = !engineOn_; }
    // The linear drag of the car's rigid body.
    void setDrag(float drag);

    // Signed: negative when rolling backwards.
    float speedKmh() const { return speedKmh_; }
    int wheelsOnGround() const { return wheelsOnGround_; }
    bool driven() const { return driven_; }
    CarRole role() const { return role_; }
    // Read when the car starts.
    void setRole(CarRole role) { role_ = role; }
    // What the car obeys when it is not reading the driver (tests, bots, replays).
    void setInputs(DriveValues inputs) { ownInputs_ = inputs; }
    DriveValues inputs() const;
    float steerAngle() const { return steerAngle_; }  // degrees, + right
    // Something outside holds the car on its line this physics step and the next (a
    // RoadHold round a loop): the car's own yaw hold, righting and kerb cap stand aside,
    // so they do not fight it.
    void heldOnTheRoad() { heldSteps_ = 2; }
    bool held() const { return heldSteps_ > 0; }
    Rigidbody* rigidbody() const;

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:

    bool ensureVehicle();
    void buildVehicle(PhysicsWorld& world, btRigidBody& chassis);
    void dropVehicle();
    void fixedStep(float dt);
    void applyDrive(float dt, const DriveValues& in);
    void dampInAir(float dt);
    void holdYaw(float dt, bool scraping);
    void steadyRoll(float dt);
    void curbLaunch(bool scraping);
    void rightItself(float dt);
    void placeWheelObjects();
    struct ChassisContacts {
        float impulse = 0;        // summed over the step's contacts
        Vec3 hardestPoint{0};
        bool wall = false;        // touching something near upright: scraping a wall
    };
    ChassisContacts readContacts() const;
    void watchForJolts(float dt, const Vec3& velocity, const ChassisContacts& contacts);
    void tellJolts();

    // Scene fields.
    float wheelbase_ = 2.5f;
    float track_ = 1.6f;
    float wheelHeight_ = 0.25f;
    float wheelRadius_ = 0.34f;
    float suspensionRestLength_ = 0.3f;
    float suspensionStiffness_ = 40;
    float suspensionCompression_ = 4.4f;
    float suspensionDamping_ = 5.0f;
    float frictionSlip_ = 1.6f;
    float rollInfluence_ = 0.08f;
    float engineForce_ = 5200;
    float brakeForce_ = 9000;
    float maxSteerAngle_ = 32;
    float highSpeedSteerAngle_ = 9;
    float steerSpeed_ = 4;
    float topSpeed_ = 140;
    float reverseSpeed_ = 35;
    float airDamping_ = 3;
    bool onScreenControls_ = true;
    CarRole role_ = CarRole::Driven;
    std::vector<Handle<GameObject>> wheelObjects_;  // front left, front right, rear left, rear right

    // Runtime.
    bool engineOn_ = true;
    bool driven_ = true;
    DriveValues ownInputs_{};
    float steer_ = 0;  // smoothed, −1..1
    float steerAngle_ = 0;
    float speedKmh_ = 0;
    int wheelsOnGround_ = 0;
    JoltDetector jolts_;
    std::vector<CarJolt> heldJolts_;  // found during physics steps, told in update()
    float lastRise_ = 0;  // the body's upward speed after the last step, m/s
    int heldSteps_ = 0;   // physics steps an outside hold still has the car

    Handle<Rigidbody> rigidbody_;
    PhysicsWorld* world_ = nullptr;
    btRigidBody* chassis_ = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::unique_ptr<StepAction> action_;
};

}  // namespace sl
