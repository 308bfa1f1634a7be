/*
 * Puts one car at a time through scripted manoeuvres and returns the figures measured on the way.
 * Each manoeuvre gets its car from takeOut, which reloads the field and lets the car settle, then
 * sets its place and velocity directly or brings it up to speed with cruise. After that it steps
 * the engine frame by frame, reading the car after each frame. Throttle and steering go through
 * DriveInput, which is shared state and keeps its last value until it is set again or reset. Times
 * are counted in frames of the engine's own frame length, not by a clock.
 */
#include "ProvingGround.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "store/Store.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveInput.h"
#include "vehicle/SteeringSettings.h"

namespace sl::test {

namespace {

// Degrees in a radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180 / float(M_PI);
// Far down the field, so that no run reaches its end.
const Vec3 kStart{0, 1.2f, -2500};
// The rail's inner face, as the field's generator puts it.
constexpr float kRailX = 8;
constexpr float kRailWidth = 0.4f;

// Zero along +z and positive towards +x, the side the rail is on.
float headingDegrees(const GameObject& car) {
    const Vec3 f = car.forward();
    return std::atan2(f.x, f.z) * kDegrees;
}

// The shorter way round, so crossing the half turn does no harm: from 170 to -170 is 20, not -340.
float turnBetween(float fromDegrees, float toDegrees) { return std::remainder(toDegrees - fromDegrees, 360.0f); }

// Angle between the car's up and the world's: 0 upright, 90 on its side, 180 on its roof. Pitch
// counts as much as roll. The clamp keeps a rounding error just past 1 from making acos return
// NaN.
float tiltDegrees(const GameObject& car) { return std::acos(std::clamp(car.up().y, -1.0f, 1.0f)) * kDegrees; }

CarController& controllerOf(GameObject& car) { return *car.getComponent<CarController>(); }
Rigidbody& bodyOf(GameObject& car) { return *car.getComponent<Rigidbody>(); }

void drive(float throttle, float steer) { DriveInput::set(DriveSource::Console, {throttle, steer, 0}); }

}  // namespace

ProvingGround::ProvingGround(const std::string& sceneFolder)
    : engine_(std::make_unique<Engine>(Engine::Options{sceneFolder, true})) {
    PhysicsWorld::attach(*engine_);
    Store::use(nullptr);
    DriveInput::reset();
    SteeringSettings::reset();
    std::string error;
    if (!engine_->scenes().setBuildList(sceneFolder, error)) throw std::runtime_error(error);
}

// A manoeuvre can end with the throttle still down, and that input would outlive this object.
ProvingGround::~ProvingGround() { DriveInput::reset(); }

void ProvingGround::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame(engine_->frameSeconds());
}

float ProvingGround::frameSeconds() const { return engine_->frameSeconds(); }

// The input is reset first, so the throttle of the run before does not push the car while it
// settles. The car belongs to the scene just loaded, so the reference is good only until the next
// call.
GameObject& ProvingGround::takeOut(int vehicle) {
    DriveInput::reset();
    engine_->scenes().load("ProvingGround", true);
    frames(1);
    GameObject* car = engine_->findObject("/Vehicles/Car" + std::to_string(vehicle));
    if (!car) throw std::runtime_error("the proving ground has no vehicle " + std::to_string(vehicle));
    car->setActive(true);
    car->setPosition(kStart);
    car->setEulerAngles({0, 0, 0});
    frames(60);  // settled on its springs
    return *car;
}

// Full throttle up to the speed, then held there by easing off and braking.
void ProvingGround::cruise(GameObject& car, float kmh) {
    CarController& c = controllerOf(car);
    // At most 40 seconds of run-up, so a car that cannot reach the speed still ends the loop.
    const int limit = int(40 / frameSeconds());
    for (int i = 0; i < limit && c.speedKmh() < kmh - 0.5f; ++i) {
        drive(1, 0);
        frames(1);
    }
    for (int i = 0; i < int(1 / frameSeconds()); ++i) {
        // Throttle in proportion to the missing speed: 2 km/h too slow gives 0.6, and 2 km/h too
        // fast gives -0.6, which brakes.
        drive(std::clamp((kmh - c.speedKmh()) * 0.3f, -1.0f, 1.0f), 0);
        frames(1);
    }
}

TopSpeedRun ProvingGround::flatOut(int vehicle, float seconds) {
    GameObject& car = takeOut(vehicle);
    CarController& c = controllerOf(car);
    TopSpeedRun run;
    drive(1, 0);
    for (int i = 0; i < int(seconds / frameSeconds()); ++i) {
        frames(1);
        run.topKmh = std::max(run.topKmh, c.speedKmh());
        // Set once, on the first frame at 100 or more; i + 1 because frame i has already run.
        if (run.secondsTo100 < 0 && c.speedKmh() >= 100) run.secondsTo100 = float(i + 1) * frameSeconds();
    }
    return run;
}

TapTurn ProvingGround::tap(int vehicle, float kmh, float tapSeconds) {
    GameObject& car = takeOut(vehicle);
    cruise(car, kmh);
    auto holding = [&](float steer, float seconds) {
        // The half rounds to the nearest frame, so a quotient just under 18 still gives 18 frames;
        // on a short tap one lost frame would show.
        for (int i = 0; i < int(seconds / frameSeconds() + 0.5f); ++i) {
            drive(std::clamp((kmh - controllerOf(car).speedKmh()) * 0.3f, -1.0f, 1.0f), steer);
            frames(1);
        }
    };
    // Read after the run-up, so any drift during cruise is not counted as part of the tap.
    const float start = headingDegrees(car);
    holding(-1, tapSeconds);
    const float lifted = headingDegrees(car);
    holding(0, 2.5f);
    return {std::fabs(turnBetween(start, lifted)), std::fabs(turnBetween(lifted, headingDegrees(car)))};
}

namespace {

// Watches a car until it stands upright on four wheels for half a second.
class RecoveryWatch {
public:
    RecoveryWatch(float frameSeconds) : step_(frameSeconds) {}
    // Call once after each frame, with since as the time to report. Losing the upright stance
    // restarts the count: upright at 1.2 s, tipped at 1.4 and upright again from 1.6 for half a
    // second gives 1.6.
    void see(const GameObject& car, int wheelsOnGround, float since) {
        const float tilt = tiltDegrees(car);
        out_.worstTiltDegrees = std::max(out_.worstTiltDegrees, tilt);
        // The first sample has no earlier place to measure from, so it adds no distance.
        if (tilt > 60 && seen_) out_.metresOnItsSide += glm::length(car.position() - last_);
        last_ = car.position();
        seen_ = true;
        const bool upright = tilt < 15 && wheelsOnGround == 4;
        if (!upright) {
            uprightFor_ = 0;
            out_.seconds = -1;
            return;
        }
        if (uprightFor_ == 0) out_.seconds = since;
        uprightFor_ += step_;
    }
    bool settled() const { return uprightFor_ >= 0.5f; }
    Recovery result() const { return out_; }

private:
    float step_;
    float uprightFor_ = 0;
    bool seen_ = false;
    Vec3 last_{0};
    Recovery out_;
};

}  // namespace

Recovery ProvingGround::thrownOnItsSide(int vehicle, float kmh) {
    GameObject& car = takeOut(vehicle);
    car.setPosition(kStart + Vec3{0, 0.3f, 0});
    car.setEulerAngles({0, 0, 90});
    // No throttle is given here: the car slides on this speed alone, 70 km/h being about 19.4 m/s.
    bodyOf(car).setVelocity({0, 0, kmh / 3.6f});
    bodyOf(car).setAngularVelocity({0, 0, 0});
    RecoveryWatch watch(frameSeconds());
    for (int i = 0; i < int(8 / frameSeconds()) && !watch.settled(); ++i) {
        frames(1);
        watch.see(car, controllerOf(car).wheelsOnGround(), float(i + 1) * frameSeconds());
    }
    return watch.result();
}

Recovery ProvingGround::crookedLanding(int vehicle) {
    GameObject& car = takeOut(vehicle);
    car.setPosition(kStart + Vec3{0, 3, 0});
    car.setEulerAngles({-10, 25, 30});
    bodyOf(car).setVelocity({0, -2, 30});
    bodyOf(car).setAngularVelocity({0, 1, 0});
    drive(1, 0);
    RecoveryWatch watch(frameSeconds());
    float touched = -1;
    for (int i = 0; i < int(10 / frameSeconds()) && !watch.settled(); ++i) {
        frames(1);
        const float now = float(i + 1) * frameSeconds();
        if (touched < 0 && controllerOf(car).wheelsOnGround() > 0) touched = now;
        // The watch starts with the first wheel down, so time in the air is not part of the
        // recovery. If no wheel touches, the result keeps its -1.
        if (touched >= 0) watch.see(car, controllerOf(car).wheelsOnGround(), now - touched);
    }
    return watch.result();
}

LandingSpin ProvingGround::landingWithWheelHeld(int vehicle) {
    GameObject& car = takeOut(vehicle);
    car.setPosition(kStart + Vec3{0, 2.5f, 0});
    bodyOf(car).setVelocity({0, 0, 30});
    drive(1, 1);
    LandingSpin spin;
    float atTouch = 0;
    for (int i = 0; i < int(5 / frameSeconds()); ++i) {
        frames(1);
        const float now = float(i + 1) * frameSeconds();
        if (spin.touchSeconds < 0 && controllerOf(car).wheelsOnGround() > 0) {
            spin.touchSeconds = now;
            atTouch = headingDegrees(car);
        }
        // The turn is read once, 0.45 s after touchdown. Without a touchdown degrees stays 0, so
        // check touchSeconds before using it.
        if (spin.touchSeconds >= 0 && now - spin.touchSeconds >= 0.45f) {
            spin.degrees = std::fabs(turnBetween(atTouch, headingDegrees(car)));
            break;
        }
    }
    return spin;
}

RailRun ProvingGround::alongTheRail(int vehicle, float kmh) {
    // Must come before takeOut below, because flatOut reloads the field and would replace the car.
    if (kmh < 0) kmh = flatOut(vehicle, 30).topKmh;
    GameObject& car = takeOut(vehicle);
    // The settled height serves both as the starting height beside the rail and as the zero for
    // the climb.
    const float restY = car.position().y;
    constexpr float kIntoTheRail = 10;  // degrees
    car.setPosition({kRailX - 3, restY, kStart.z});
    car.setEulerAngles({0, kIntoTheRail, 0});
    const float a = kIntoTheRail / kDegrees;
    // The velocity points where the car points, so it does not start with a sideways slide. At 100
    // km/h about 4.8 m/s of it goes towards the rail.
    bodyOf(car).setVelocity(Vec3{std::sin(a), 0, std::cos(a)} * (kmh / 3.6f));
    drive(1, 0);
    RailRun run;
    for (int i = 0; i < int(3 / frameSeconds()); ++i) {
        frames(1);
        run.worstRollDegrees = std::max(run.worstRollDegrees, tiltDegrees(car));
        run.highestClimbMetres = std::max(run.highestClimbMetres, car.position().y - restY);
    }
    // Judged by the car's middle at the end of the run, past the far face at x = 8.4. A car that
    // climbs and drops back shows in highestClimbMetres instead.
    run.crossed = car.position().x > kRailX + kRailWidth;
    run.headingDegrees = headingDegrees(car);
    run.endKmh = controllerOf(car).speedKmh();
    return run;
}

}  // namespace sl::test
