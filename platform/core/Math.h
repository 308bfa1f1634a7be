#pragma once
// Vector types and the arithmetic helpers shared by every layer. Euler angles are in degrees and compose as
// z, then x, then y (roll, pitch, yaw), the usual convention of game engines.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sl {

using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

Quat quatFromEuler(const Vec3& eulerDegrees);
Vec3 eulerFromQuat(const Quat& q);  // each angle in [0, 360)
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxStep);
float distance(const Vec3& a, const Vec3& b);
// The axis-aligned box around the box lo..hi carried through m.
void transformBox(const glm::mat4& m, const Vec3& lo, const Vec3& hi, Vec3& min, Vec3& max);

// Sums and products that stop at the int limits instead of wrapping round: a balance
// or a counter at its limit stays there.
int saturatingAdd(int a, int b);
int saturatingMultiply(int a, int b);

}  // namespace sl
