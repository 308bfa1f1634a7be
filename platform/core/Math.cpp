#include "Math.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sl {

namespace {

// The turn about one axis for the angle last asked, by its bits: objects asked one
// after another mostly share their angles about x and z (0, or every coin's 90), so
// their sine and cosine are not worked out again. The same bits give the same turn.
class AxisTurn {
public:
    // Made before any ask (constant, so a thread's first ask checks no guard): the
    // turn of +0, which glm::angleAxis gives as exactly (1, 0, 0, 0).
    constexpr explicit AxisTurn(int axis) : axis_(axis) {}
    const Quat& of(float angle) {
        std::uint32_t bits;
        std::memcpy(&bits, &angle, sizeof bits);
        if (bits != bits_) {
            bits_ = bits;
            turn_ = glm::angleAxis(angle, Vec3(axis_ == 0, axis_ == 1, axis_ == 2));
        }
        return turn_;
    }

private:
    int axis_;
    std::uint32_t bits_ = 0;
    Quat turn_{1, 0, 0, 0};
};

}  // namespace

Quat quatFromEuler(const Vec3& e) {
    thread_local constinit AxisTurn aboutX(0), aboutY(1), aboutZ(2);
    const Vec3 r = glm::radians(e);
    const Quat qx = aboutX.of(r.x);
    const Quat qy = aboutY.of(r.y);
    const Quat qz = aboutZ.of(r.z);
    return qy * qx * qz;
}

static float wrapDegrees(float d) {
    // fmod leaves anything within a turn as it is: only larger angles need it.
    float w = d > -360.0f && d < 360.0f ? d : std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w = 0;
    return w;
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m = Ry * Rx * Rz; m[col][row].
    const float sinX = -m[2][1];
    float x, y, z;
    if (std::abs(sinX) < 0.99999f) {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold the roll into the yaw
        x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void transformBox(const glm::mat4& m, const Vec3& lo, const Vec3& hi, Vec3& min, Vec3& max) {
    min = Vec3(std::numeric_limits<float>::max());
    max = -min;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
        const Vec3 w(m * glm::vec4(corner, 1));
        min = glm::min(min, w);
        max = glm::max(max, w);
    }
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len == 0.0f) return to;
    return from + d / len * maxStep;
}

float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

int saturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

int saturatingMultiply(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

}  // namespace sl
