#include "vehicle/RoadHold.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/BulletConvert.h"
#include "physics/MeshCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/StepAction.h"
#include "vehicle/CarController.h"

namespace sl {

SL_REGISTER_COMPONENT(RoadHold)

void RoadHold::reflect(ClassBuilder<RoadHold>& c) {
    c.field("contact", &RoadHold::contact_, FieldRule::notNegative)
        .field("assist", &RoadHold::assist_, FieldRule::notNegative)
        .field("ease", &RoadHold::ease_, FieldRule::positive)
        .field("sideSpring", &RoadHold::sideSpring_, FieldRule::notNegative)
        .field("sideDamping", &RoadHold::sideDamping_, FieldRule::notNegative)
        .field("turnTake", &RoadHold::turnTake_, FieldRule::notNegative)
        .state("holding", &RoadHold::holding_);
}

namespace {

constexpr float standardGravity = 9.81f;
// Over the deck: this far past its edges, and from this far under its top (a car pressed
// into it) to this far over it (a car hopping off a seam) the hold still reaches.
constexpr float reachPastEdge = 1.0f;
constexpr float reachBelow = 1.0f, reachAbove = 3.0f;
// The bend at a point is measured over this many points either way: the path's points
// are rounded, too coarsely for a bend between neighbours.
constexpr size_t bendSpan = 4;
// On a deck facing down, slower than this along it the car has stalled and falls.
constexpr float stallSpeed = 3;
// The body is turned only while it heads roughly along the deck (never turned round).
constexpr float headingMinDot = 0.5f;
// The most it aims the car back towards the line, as a share of the way on (about 14 degrees).
constexpr float maxAim = 0.25f;
// Points searched behind and ahead of the last one a car was nearest.
constexpr size_t searchBack = 6, searchAhead = 12;

Vec3 unit(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

RoadHold::RoadHold() = default;
RoadHold::~RoadHold() { dropAction(); }

void RoadHold::onEnable() {
    complained_ = false;
    ensureAction();
}
void RoadHold::onDisable() { dropAction(); }
void RoadHold::onDestroy() { dropAction(); }
void RoadHold::update() { ensureAction(); }

bool RoadHold::ensureAction() {
    PhysicsWorld* world = Engine::exists() ? PhysicsWorld::of(Engine::get()) : nullptr;
    if (!isLive() || !enabled() || !world) {
        dropAction();
        return false;
    }
    if (action_ && world == world_) return true;
    dropAction();
    if (stations_.empty() && !buildStations()) {
        // Said once: it waits for its object to be switched on again.
        if (!complained_)
            DebugLog::error("RoadHold on " + gameObject()->path() + ": needs a road strip (a MeshCollider with a path of at least " +
                            std::to_string(2 * bendSpan + 2) + " points) on its object");
        complained_ = true;
        return false;
    }
    world_ = world;
    action_ = std::make_unique<StepAction>([this](float step) { fixedStep(step); });
    world->bulletWorld().addAction(action_.get());
    return true;
}

void RoadHold::dropAction() {
    if (action_ && world_ && Engine::exists() && PhysicsWorld::of(Engine::get()) == world_)
        world_->bulletWorld().removeAction(action_.get());
    action_.reset();
    world_ = nullptr;
    tracks_.clear();
    holding_ = 0;
}

// The strip's line in the world, with the deck's frame at each point: the same frame the
// strip is laid with (its right is the across direction made square to the way on).
bool RoadHold::buildStations() {
    const MeshCollider* strip = gameObject()->getComponent<MeshCollider>();
    if (!strip || strip->path().size() < 2 * bendSpan + 2) return false;
    const Quat turn = gameObject()->rotation();
    const Vec3 origin = gameObject()->position();
    const Vec3 across = turn * strip->across();
    const std::vector<Vec3>& path = strip->path();
    const size_t n = path.size();
    stations_.resize(n);
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
        Station& s = stations_[i];
        s.point = origin + turn * path[i];
        if (i > 0) along += glm::distance(s.point, stations_[i - 1].point);
        s.along = along;
    }
    for (size_t i = 0; i < n; ++i) {
        Station& s = stations_[i];
        const Vec3& ahead = stations_[std::min(i + 1, n - 1)].point;
        const Vec3& behind = stations_[i > 0 ? i - 1 : 0].point;
        s.tangent = unit(ahead - behind, Vec3(0, 0, 1));
        const Vec3 flatRight = glm::length(across) > 1e-6f ? across : glm::cross(Vec3(0, 1, 0), s.tangent);
        s.lateral = unit(flatRight - s.tangent * glm::dot(s.tangent, flatRight), Vec3(1, 0, 0));
        s.normal = glm::cross(s.tangent, s.lateral);
    }
    for (size_t i = 0; i < n; ++i) {
        const Station &a = stations_[i > bendSpan ? i - bendSpan : 0], &b = stations_[std::min(i + bendSpan, n - 1)];
        const float run = b.along - a.along;
        stations_[i].bend = run > 1e-3f ? glm::dot(b.tangent - a.tangent, stations_[i].normal) / run : 0;
    }
    halfWidth_ = strip->width() / 2;
    const Vec3 margin(halfWidth_ + reachAbove + reachPastEdge);
    boxLow_ = boxHigh_ = stations_[0].point;
    for (const Station& s : stations_) boxLow_ = glm::min(boxLow_, s.point), boxHigh_ = glm::max(boxHigh_, s.point);
    boxLow_ -= margin;
    boxHigh_ += margin;
    return true;
}

RoadHold::Track& RoadHold::trackOf(const btRigidBody* body) {
    for (Track& t : tracks_)
        if (t.body == body) return t;
    tracks_.push_back({body});
    return tracks_.back();
}

size_t RoadHold::nearest(const Vec3& p, const Track& track) const {
    const bool tracking = track.tracking;
    const size_t n = stations_.size() - 1;  // the last segment starts one before the end
    const size_t from = tracking ? (track.index > searchBack ? track.index - searchBack : 0) : 0;
    const size_t to = tracking ? std::min(n, track.index + searchAhead) : n;
    size_t best = from;
    float bestDistance = glm::distance(p, stations_[from].point);
    for (size_t i = from + 1; i < to; ++i)
        if (const float d = glm::distance(p, stations_[i].point); d < bestDistance) best = i, bestDistance = d;
    return std::min(best, n - 1);
}

void RoadHold::fixedStep(float dt) {
    holding_ = 0;
    if (!Engine::exists()) return;
    for (Component* c : Engine::get().findLive(CarController::staticClass())) {
        auto* car = static_cast<CarController*>(c);
        Rigidbody* rb = car->enabled() && car->driven() ? car->rigidbody() : nullptr;
        btRigidBody* body = rb ? rb->bulletBody() : nullptr;
        if (!body || body->getInvMass() == 0) continue;
        const Vec3 p = bullet::toVec3(body->getCenterOfMassPosition());
        Track& track = trackOf(body);
        if (glm::any(glm::lessThan(p, boxLow_)) || glm::any(glm::greaterThan(p, boxHigh_))) {
            track = {body};  // off the strip: the next pass starts afresh
            continue;
        }
        if (!track.released && holdCar(*body, track, dt)) car->heldOnTheRoad();
    }
}

bool RoadHold::holdCar(btRigidBody& body, Track& track, float dt) {
    const Vec3 p = bullet::toVec3(body.getCenterOfMassPosition());
    const size_t i = nearest(p, track);
    track.index = i;
    track.tracking = true;
    // The car's place over the segment i..i+1, and the deck's frame there.
    const Station &a = stations_[i], &b = stations_[i + 1];
    const Vec3 run = b.point - a.point;
    const float f = std::clamp(glm::dot(p - a.point, run) / std::max(glm::dot(run, run), 1e-6f), 0.0f, 1.0f);
    const Vec3 tangent = unit(glm::mix(a.tangent, b.tangent, f), a.tangent);
    const Vec3 lateral = unit(glm::mix(a.lateral, b.lateral, f), a.lateral);
    const Vec3 normal = glm::cross(tangent, lateral);
    const float bend = a.bend + (b.bend - a.bend) * f;
    const float along = a.along + (b.along - a.along) * f;
    const Vec3 offset = p - glm::mix(a.point, b.point, f);
    const float height = glm::dot(offset, normal), side = glm::dot(offset, lateral);
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const Vec3 up = bullet::toVec3(basis.getColumn(1)), forward = bullet::toVec3(basis.getColumn(2));
    if (std::fabs(side) > halfWidth_ + reachPastEdge || height < -reachBelow || height > reachAbove ||
        glm::dot(up, normal) < 0)
        return false;

    const float total = stations_.back().along;
    const float weight = std::clamp(along / ease_, 0.0f, 1.0f) * std::clamp((total - along) / ease_, 0.0f, 1.0f);
    if (weight <= 0) return false;  // before the strip's start or past its end: the car is its own
    Vec3 v = bullet::toVec3(body.getLinearVelocity());
    const float speed = glm::dot(v, tangent);
    // What pulls the car off the deck (gravity where the deck faces down) against what
    // the bend asks of the deck at this speed: the wheels' load without the hold.
    const float pullOff = glm::dot(world_->gravity(), normal);
    const float load = speed * speed * bend - pullOff;
    const float lacking = contact_ * standardGravity - load;
    if (lacking > assist_ * standardGravity || (pullOff > 0 && speed < stallSpeed)) {
        track.released = true;
        return false;
    }
    ++holding_;

    // Pressed onto the deck with what the bend does not give.
    const float press = std::max(0.0f, lacking) * weight;
    v -= normal * (press * dt);
    if (glm::dot(forward, tangent) > headingMinDot) {
        // Turned towards the way on, aimed back over the line when off it, and stood on the
        // deck; the velocity turns with the body, so the tyres do not fight the turn.
        const float aim = std::clamp(-sideSpring_ * side / std::max(std::fabs(speed), 5.0f), -maxAim, maxAim);
        const Vec3 heading = unit(tangent + lateral * aim, tangent);
        const Quat wanted = glm::quatLookAtLH(heading, normal);
        const Quat now = bullet::toQuat(body.getWorldTransform().getRotation());
        const float take = (1 - std::exp(-turnTake_ * dt)) * weight;
        const Quat next = glm::normalize(glm::slerp(now, glm::dot(now, wanted) < 0 ? -wanted : wanted, take));
        v = (next * glm::inverse(now)) * v;
        body.getWorldTransform().setRotation(bullet::toBt(next));
        // The spin the deck's frame has round the bend, about the deck's lateral axis.
        const Vec3 frameTurn = glm::cross(tangent, normal) * (speed * bend);
        const Vec3 spin = bullet::toVec3(body.getAngularVelocity());
        body.setAngularVelocity(bullet::toBt(spin + (frameTurn - spin) * take));
    }
    // What sideways speed the turn leaves, across the car's heading, dies away.
    const Vec3 across = unit(glm::cross(normal, bullet::toVec3(body.getWorldTransform().getBasis().getColumn(2))), lateral);
    v -= across * (glm::dot(v, across) * (1 - std::exp(-sideDamping_ * dt)) * weight);
    body.setLinearVelocity(bullet::toBt(v));
    body.activate(true);
    return true;
}

}  // namespace sl
