#include "vehicle/CarController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Engine.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/StepAction.h"
#include "vehicle/WheelRaycaster.h"

namespace sl {

SL_REGISTER_COMPONENT(CarController)

void CarController::reflect(ClassBuilder<CarController>& c) {
    // Wheel geometry, suspension, friction and roll influence are taken when the vehicle is built,
    // so a later change waits for the next build. Forces, steering, speed limits and air damping
    // are read in the fixed steps and act at once.
    c.field("wheelbase", &CarController::wheelbase_)
        .field("track", &CarController::track_)
        .field("wheelHeight", &CarController::wheelHeight_)
        .field("wheelRadius", &CarController::wheelRadius_, FieldRule::positive)
        .field("suspensionRestLength", &CarController::suspensionRestLength_)
        .field("suspensionStiffness", &CarController::suspensionStiffness_)
        .field("suspensionCompression", &CarController::suspensionCompression_)
        .field("suspensionDamping", &CarController::suspensionDamping_)
        .field("frictionSlip", &CarController::frictionSlip_)
        .field("rollInfluence", &CarController::rollInfluence_)
        .field("engineForce", &CarController::engineForce_)
        .field("brakeForce", &CarController::brakeForce_)
        .field("maxSteerAngle", &CarController::maxSteerAngle_)
        .field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle_)
        .field("steerSpeed", &CarController::steerSpeed_)
        .field("topSpeed", &CarController::topSpeed_)
        .field("reverseSpeed", &CarController::reverseSpeed_)
        .field("airDamping", &CarController::airDamping_)
        .field("onScreenControls", &CarController::onScreenControls_)
        .field("role", &CarController::role_)
        .field("wheelObjects", &CarController::wheelObjects_)
        .state("engineOn", &CarController::engineOn_)
        .state("driven", &CarController::driven_)
        .state("speedKmh", &CarController::speedKmh_)
        .state("steerAngle", &CarController::steerAngle_)
        .state("wheelsOnGround", &CarController::wheelsOnGround_)
        .op("toggleEngine", &CarController::toggleEngine)
        .op("setDrag", &CarController::setDrag);
}

namespace {

// The cars the on-screen controls and the dashboard follow, the current engine's.
struct ControlledCars {
    Handle<CarController> controls;
    Handle<CarController> dashboard;
};

Handle<CarController>& controlsBinding() { return Engine::get().service<ControlledCars>().controls; }
Handle<CarController>& dashboardBinding() { return Engine::get().service<ControlledCars>().dashboard; }

// Below this the car counts as standing: a backwards throttle reverses instead of braking.
constexpr float standingKmh = 3;
// Coasting: a light brake so that a released car rolls to a stop.
constexpr float coastingShare = 0.02f;
// The engine fades out over the last few km/h below top speed.
constexpr float limiterKmh = 8;
constexpr float reversePower = 0.6f;
// Steering springs back this much faster than it turns in: a lifted finger means straight.
constexpr float returnShare = 4;

// Stability: on the road the body turns no faster than its steered wheels point it
// (plus this slack, radians per second), and an excess dies away at this rate, so a
// tap of steering ends when the finger lifts and a landing with the wheel held does
// not spin the car round.
constexpr float yawSlack = 0.3f;
// Against a wall the wall may turn the car along itself, with this much more slack;
// below the speed it is neither held nor kept from rising, so a funnelled rail end can
// turn a slow car onto the deck (a slow car is not launched by a rail).
constexpr float yawSlackOnAWall = 0.5f;
constexpr float yawFreeOnAWallBelow = 25;  // m/s
constexpr float yawExcessDecay = 20;
constexpr float yawFromSpeed = 2;  // m/s: below this nothing is held

// Righting: tipped further than this (degrees) from the road under its wheels, or in
// the air from level, the body turns back towards upright, at most this fast
// (radians per second). Against the road, so a banked turn or a loop is not fought.
constexpr float rightingFromDegrees = 8;
// On three or four wheels the springs' own lean in a hard turn is left alone; only a
// roll well past it is a rollover.
constexpr float rightingOnItsWheelsFromDegrees = 20;
constexpr float rightingGain = 3.5f;
constexpr float rightingMaxRate = 3.5f;
constexpr float rightingTakeover = 10;  // per second: how quickly it takes the body over
// A body thrown upwards by what it hits (a rail's edge at speed, a kerb) rises no
// faster than this more each step than it did the step before; the springs never
// lift it faster (their force is capped), and a landing slows its fall unhindered.
constexpr float riseMaxGainPerStep = 1.5f;  // m/s
// Scraping along a wall (a contact whose normal is within this of level), the body
// gains hardly any height from it and its roll dies away at this rate: a rail turns the car
// aside, it is never a ramp.
constexpr float wallNormalMaxUp = 0.5f;
constexpr float riseMaxGainOnAWall = 0.0f;  // m/s a step
constexpr float wallRollDecay = 15;
// The chassis slides along a rail or the road instead of gripping and climbing it;
// the tyres' grip is the raycast wheels' own.
constexpr float chassisFriction = 0.2f;

// The road's up under the wheels that touch it, or the world's up in the air.
btVector3 groundUp(const btRaycastVehicle& vehicle) {
    btVector3 sum(0, 0, 0);
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle.getWheelInfo(i);
        if (w.m_raycastInfo.m_isInContact) sum += w.m_raycastInfo.m_contactNormalWS;
    }
    return sum.length2() > 1e-6f ? sum.normalized() : btVector3(0, 1, 0);
}

}  // namespace

// Defined here because the unique_ptr members need the complete types of Action, the raycaster and
// the vehicle.
CarController::CarController() = default;

CarController::~CarController() { dropVehicle(); }

CarController* CarController::active() {
    if (!Engine::exists()) return nullptr;
    for (Component* c : Engine::get().findLive(staticClass()))
        if (c->enabled()) return static_cast<CarController*>(c);
    return nullptr;
}

CarController* CarController::controlsTarget() { return controlsBinding().get(); }
CarController* CarController::dashboardTarget() { return dashboardBinding().get(); }

Rigidbody* CarController::rigidbody() const { return gameObject() ? gameObject()->getComponent<Rigidbody>() : nullptr; }

void CarController::setDrag(float drag) {
    if (Rigidbody* rb = rigidbody()) rb->setDrag(drag);
}

DriveValues CarController::inputs() const { return driven_ ? DriveInput::combined() : ownInputs_; }

// The body may not be registered yet; start() and each update() then try again.
void CarController::onEnable() { ensureVehicle(); }
void CarController::onDisable() { dropVehicle(); }
void CarController::onDestroy() { dropVehicle(); }

void CarController::start() {
    driven_ = role_ != CarRole::Display;
    if (role_ == CarRole::Player && onScreenControls_) controlsBinding() = this;
    dashboardBinding() = this;
    ensureVehicle();
}

void CarController::update() {
    tellJolts();
    if (!ensureVehicle()) return;
    placeWheelObjects();
}

// --- the Bullet vehicle ---

bool CarController::ensureVehicle() {
    Rigidbody* rb = rigidbody();
    // Kept as a handle for fixedStep(), which must notice a replaced body between two updates, and
    // for the mass in buildVehicle().
    rigidbody_ = rb;
    PhysicsWorld* world = Engine::exists() ? PhysicsWorld::of(Engine::get()) : nullptr;
    if (!isLive() || !enabled() || !rb || !rb->isRegistered() || !rb->bulletBody() || !world) {
        dropVehicle();
        return false;
    }
    // The same body in the same world keeps its vehicle, and with it the wheels' state. A
    // different body needs a new one, since the old vehicle points to the former chassis.
    if (vehicle_ && rb->bulletBody() == chassis_ && world == world_) return true;
    dropVehicle();
    buildVehicle(*world, *rb->bulletBody());
    return true;
}

void CarController::buildVehicle(PhysicsWorld& world, btRigidBody& chassis) {
    world_ = &world;
    chassis_ = &chassis;
    raycaster_ = std::make_unique<WheelRaycaster>(world.bulletWorld(), chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness_;
    tuning.m_suspensionCompression = suspensionCompression_;
    tuning.m_suspensionDamping = suspensionDamping_;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength_ * 100;
    tuning.m_frictionSlip = frictionSlip_;
    // Generous: a hard landing must be caught by the springs, not by the chassis.
    const float mass = rigidbody_ ? std::max(rigidbody_->mass(), 1.0f) : 1.0f;
    tuning.m_maxSuspensionForce = mass * 80;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const float x = track_ / 2, z = wheelbase_ / 2;
    const btVector3 corners[4] = {{-x, wheelHeight_, z}, {x, wheelHeight_, z}, {-x, wheelHeight_, -z}, {x, wheelHeight_, -z}};
    for (int i = 0; i < 4; ++i) {
        btWheelInfo& wheel =
            vehicle_->addWheel(corners[i], down, axle, suspensionRestLength_, wheelRadius_, tuning, i < 2);
        wheel.m_rollInfluence = rollInfluence_;
    }
    vehicle_->resetSuspension();
    chassis.setFriction(chassisFriction);
    chassis.setActivationState(ACTIVE_TAG);
    action_ = std::make_unique<StepAction>([this](float step) { fixedStep(step); });
    world.bulletWorld().addAction(action_.get());
}

void CarController::dropVehicle() {
    // The stored world is first compared with the engine's current one: if it is gone or replaced,
    // world_ must not be dereferenced. Calling this with nothing built is harmless, as disabling,
    // destroying and the destructor may all do so.
    if (action_ && world_ && Engine::exists() && PhysicsWorld::of(Engine::get()) == world_)
        world_->bulletWorld().removeAction(action_.get());
    // Released in reverse order of building, so the vehicle goes before the raycaster it points
    // to.
    action_.reset();
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    world_ = nullptr;
    wheelsOnGround_ = 0;
}

void CarController::fixedStep(float dt) {
    // The body may have been replaced or frozen since the last frame: wait for update().
    Rigidbody* rb = rigidbody_.get();
    if (!vehicle_ || !rb || rb->bulletBody() != chassis_ || chassis_->getInvMass() == 0) return;
    const DriveValues in = inputs();
    if (in.throttle != 0 || in.steer != 0 || in.brake != 0) chassis_->activate(true);
    const Vec3 velocity = bullet::toVec3(chassis_->getLinearVelocity());
    applyDrive(dt, in);
    vehicle_->updateVehicle(dt);
    speedKmh_ = vehicle_->getCurrentSpeedKmHour();
    wheelsOnGround_ = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
        if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++wheelsOnGround_;
    if (wheelsOnGround_ == 0) dampInAir(dt);
    const ChassisContacts contacts = readContacts();
    watchForJolts(dt, velocity, contacts);
    if (heldSteps_ > 0) {
        --heldSteps_;
        lastRise_ = chassis_->getLinearVelocity().y();
        return;
    }
    const bool scraping = contacts.wall;
    curbLaunch(scraping && std::fabs(speedKmh_) > yawFreeOnAWallBelow * 3.6f);
    if (scraping) steadyRoll(dt);
    if (wheelsOnGround_ >= 2) holdYaw(dt, scraping);
    rightItself(dt);
}

void CarController::steadyRoll(float dt) {
    const btVector3 forward = chassis_->getWorldTransform().getBasis().getColumn(2);
    btVector3 spin = chassis_->getAngularVelocity();
    spin -= forward * (spin.dot(forward) * (1 - std::exp(-wallRollDecay * dt)));
    chassis_->setAngularVelocity(spin);
}

void CarController::curbLaunch(bool scraping) {
    btVector3 v = chassis_->getLinearVelocity();
    const float ceiling = std::max(lastRise_, 0.0f) + (scraping ? riseMaxGainOnAWall : riseMaxGainPerStep);
    if (v.y() > ceiling) {
        v.setY(ceiling);
        chassis_->setLinearVelocity(v);
    }
    lastRise_ = float(v.y());
}

// The steered wheels' own turning rate, v tan(angle) / wheelbase, bounds the body's.
// + steer is right, which is a turn about -y.
void CarController::holdYaw(float dt, bool scraping) {
    const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1), forward = basis.getColumn(2);
    const float speed = chassis_->getLinearVelocity().dot(forward);
    if (std::fabs(speed) < yawFromSpeed) return;
    const float wheels = -speed * std::tan(steerAngle_ * float(M_PI) / 180) / std::max(wheelbase_, 0.5f);
    btVector3 spin = chassis_->getAngularVelocity();
    const float yaw = spin.dot(up);
    if (scraping && std::fabs(speed) < yawFreeOnAWallBelow) return;
    const float slack = scraping ? yawSlackOnAWall : yawSlack;
    const float held = std::clamp(yaw, std::min(0.0f, wheels) - slack, std::max(0.0f, wheels) + slack);
    if (held == yaw) return;
    const float keep = std::exp(-yawExcessDecay * dt);
    spin += up * ((held + (yaw - held) * keep) - yaw);
    chassis_->setAngularVelocity(spin);
}

// Tipped over, on its side or its roof, landing crooked or rolling over in a swerve:
// turn back towards upright about the axis that gets there soonest, keeping the
// body's spin about its own up.
void CarController::rightItself(float dt) {
    const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 upright = groundUp(*vehicle_);
    const float tilt = std::acos(std::clamp(float(up.dot(upright)), -1.0f, 1.0f));
    const float from = wheelsOnGround_ >= 3 ? rightingOnItsWheelsFromDegrees : rightingFromDegrees;
    if (tilt < from * float(M_PI) / 180) return;
    btVector3 axis = up.cross(upright);
    axis = axis.length2() > 1e-6f ? axis.normalized() : basis.getColumn(2);  // on its roof: roll over
    const btVector3 spin = chassis_->getAngularVelocity();
    const btVector3 ownYaw = up * spin.dot(up);
    const btVector3 wanted = axis * std::min(tilt * rightingGain, rightingMaxRate);
    const float take = std::min(1.0f, rightingTakeover * dt);
    chassis_->setAngularVelocity(ownYaw + (spin - ownYaw) + (wanted - (spin - ownYaw)) * take);
}

// The chassis's contacts of this step, read once (their impulses are final once the
// solver has run, which is before the actions): how much speed they took out, where
// the hardest push was, and whether one of them is a wall scraped along.
CarController::ChassisContacts CarController::readContacts() const {
    ChassisContacts out;
    float hardest = 0;
    btDispatcher& dispatcher = *world_->bulletWorld().getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const bool onA = manifold.getBody0() == chassis_;
        if (!onA && manifold.getBody1() != chassis_) continue;
        for (int c = 0; c < manifold.getNumContacts(); ++c) {
            const btManifoldPoint& contact = manifold.getContactPoint(c);
            if (contact.getDistance() < 0.02f && std::fabs(contact.m_normalWorldOnB.y()) < wallNormalMaxUp)
                out.wall = true;
            const float push = contact.getAppliedImpulse();
            out.impulse += push;
            if (push <= hardest) continue;
            hardest = push;
            out.hardestPoint = bullet::toVec3(onA ? contact.getPositionWorldOnA() : contact.getPositionWorldOnB());
        }
    }
    return out;
}

void CarController::watchForJolts(float dt, const Vec3& velocity, const ChassisContacts& contacts) {
    JoltDetector::Step step;
    step.seconds = dt;
    step.wheelsOnGround = wheelsOnGround_;
    step.velocity = velocity;
    step.carPosition = bullet::toVec3(chassis_->getWorldTransform().getOrigin());
    step.contactSpeed = contacts.impulse * chassis_->getInvMass();
    step.contactPoint = contacts.hardestPoint;
    if (auto jolt = jolts_.step(step, this)) heldJolts_.push_back(*jolt);
}

void CarController::tellJolts() {
    if (heldJolts_.empty()) return;
    const std::vector<CarJolt> told = std::move(heldJolts_);
    heldJolts_.clear();
    for (const CarJolt& jolt : told) JoltDetector::jolts().emit(jolt);
}

void CarController::applyDrive(float dt, const DriveValues& in) {
    const float speed = vehicle_->getCurrentSpeedKmHour();
    const float pace = std::clamp(std::fabs(speed) / std::max(topSpeed_, 1.0f), 0.0f, 1.0f);

    // Steering eases towards the input, faster on its way back, and narrows with speed.
    const float target = std::clamp(in.steer, -1.0f, 1.0f);
    const bool returning = target == 0 || target * steer_ < 0;
    const float rate = steerSpeed_ * (returning ? returnShare : 1.0f) * dt;
    steer_ += std::clamp(target - steer_, -rate, rate);
    steerAngle_ = steer_ * (maxSteerAngle_ + (highSpeedSteerAngle_ - maxSteerAngle_) * pace);
    const float steerRadians = steerAngle_ * float(M_PI) / 180;

    float drive = 0;
    float brake = std::clamp(in.brake, 0.0f, 1.0f) * brakeForce_;
    if (engineOn_) {
        if (in.throttle > 0) {
            drive = in.throttle * engineForce_ * std::clamp((topSpeed_ - speed) / limiterKmh, 0.0f, 1.0f);
        } else if (in.throttle < 0) {
            if (speed > standingKmh)
                brake = std::max(brake, -in.throttle * brakeForce_);
            else
                drive = in.throttle * engineForce_ * reversePower *
                        std::clamp((reverseSpeed_ + speed) / limiterKmh, 0.0f, 1.0f);
        }
    }
    if (brake > 0)
        drive = 0;  // Bullet brakes a wheel only while it has no drive force
    else if (drive == 0)
        brake = brakeForce_ * coastingShare;

    const int wheels = vehicle_->getNumWheels();
    for (int i = 0; i < wheels; ++i) {
        vehicle_->applyEngineForce(drive / float(wheels), i);
        // Bullet takes the brake as an impulse per step.
        vehicle_->setBrake(brake / float(wheels) * dt, i);
        vehicle_->setSteeringValue(i < 2 ? steerRadians : 0, i);
    }
}

// In the air the car's roll and pitch die down, so it comes down on its wheels.
void CarController::dampInAir(float dt) {
    const btMatrix3x3& basis = chassis_->getWorldTransform().getBasis();
    // The transpose of a rotation is its inverse, so this is the spin about the car's own axes: x
    // is pitch, z is roll, and y, the yaw, is left alone.
    btVector3 local = basis.transpose() * chassis_->getAngularVelocity();
    // Stays above 0 and at most 1 for any step length, so the spin cannot reverse. A damping of 3
    // at 1/60 s keeps 1 / 1.05, about 95 percent; a negative damping counts as zero.
    const float keep = 1 / (1 + std::max(0.0f, airDamping_) * dt);
    local.setX(local.x() * keep);
    local.setZ(local.z() * keep);
    chassis_->setAngularVelocity(basis * local);
}

void CarController::placeWheelObjects() {
    // The list may be shorter than the wheels or have empty entries; surplus entries are ignored.
    const int wheels = std::min<int>(vehicle_->getNumWheels(), int(wheelObjects_.size()));
    for (int i = 0; i < wheels; ++i) {
        GameObject* o = wheelObjects_[size_t(i)].get();
        if (!o) continue;
        // Recomputed from the body's present transform; false means not the interpolated one of
        // its motion state.
        vehicle_->updateWheelTransform(i, false);
        const btTransform& t = vehicle_->getWheelInfo(i).m_worldTransform;
        o->setPosition(bullet::toVec3(t.getOrigin()));
        o->setRotationLazily(bullet::toQuat(t.getRotation()));
    }
}

}  // namespace sl
