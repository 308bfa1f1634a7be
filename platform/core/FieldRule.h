#pragma once
// What a scene value must be beyond its type, stated where a class declares the field:
//   c.field("mass", &Rigidbody::mass_, FieldRule::positive);
// A rule returns why a value is refused, or null. The scene loader names the file,
// object and field; the console's `set` answers err.
#include "Math.h"

namespace sl {

struct FieldRule {
    static const char* positive(const float& v) { return v > 0 ? nullptr : "must be more than 0"; }
    static const char* notNegative(const float& v) { return v >= 0 ? nullptr : "must be 0 or more"; }
    static const char* positiveEach(const Vec3& v) {
        return v.x > 0 && v.y > 0 && v.z > 0 ? nullptr : "each of x, y and z must be more than 0";
    }
};

template <class T>
using FieldCheck = const char* (*)(const T&);

}  // namespace sl
