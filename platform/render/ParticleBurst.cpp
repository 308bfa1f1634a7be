/*
 * Computes a burst's cubes from its age alone, storing nothing per cube. onEnable notes the start,
 * particles() turns the current time into an age, and particlesAt works out arc, size and spin for
 * it. The object's position is read on each call, so cubes in flight move along with their object.
 */
#include "render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/GameObject.h"
#include "core/Time.h"

namespace sl {

SL_REGISTER_COMPONENT(ParticleBurst)

void ParticleBurst::reflect(ClassBuilder<ParticleBurst>& c) {
    c.field("count", &ParticleBurst::count_)
        .field("lifetime", &ParticleBurst::lifetime_)
        .field("speed", &ParticleBurst::speed_)
        .field("size", &ParticleBurst::size_)
        .field("gravity", &ParticleBurst::gravity_)
        .field("color", &ParticleBurst::color_);
}

void ParticleBurst::onEnable() { startedAt_ = Time::time(); }

std::vector<ParticleBurst::Particle> ParticleBurst::particles() const { return particlesAt(Time::time() - startedAt_); }

std::vector<ParticleBurst::Particle> ParticleBurst::particlesAt(double age) const {
    std::vector<Particle> out;
    // Written as a negated test so that a NaN lifetime gives no cubes either, and the division
    // below never meets zero.
    if (age < 0 || !(lifetime_ > 0) || age >= lifetime_) return out;
    const int count = std::clamp(count_, 0, 256);  // a tampered scene cannot flood a frame
    const float t = float(age);
    const float left = 1 - t / lifetime_;
    const Vec3 origin = gameObject()->position();
    constexpr float goldenAngle = 2.3999632f;  // spreads the cubes evenly round the circle
    for (int i = 0; i < count; ++i) {
        const float turn = goldenAngle * float(i);
        // The middle of the cube's slot between 0 and 1: eight cubes run from 0.0625 to 0.9375,
        // rising at 37.5 to 72.5 degrees.
        const float share = (float(i) + 0.5f) / float(count);
        const float rise = glm::radians(35.0f + 40.0f * share);                       // 35° to 75° up
        const float pace = speed_ * (0.75f + 0.5f * std::fmod(float(i) * 0.618034f, 1.0f));  // ±25%
        const Vec3 velocity = pace * Vec3(std::cos(rise) * std::cos(turn), std::sin(rise), std::cos(rise) * std::sin(turn));
        out.push_back({origin + velocity * t + Vec3(0, -0.5f * gravity_ * t * t, 0), size_ * left,
                       glm::degrees(turn) + 540.0f * t});
    }
    return out;
}

}  // namespace sl
