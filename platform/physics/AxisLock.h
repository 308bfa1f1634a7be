#pragma once
// The degrees of freedom a Rigidbody holds still, along world axes, as flags that
// combine: AxisLock::PositionY | AxisLock::Rotation.
#include <cstdint>

namespace sl {

enum class AxisLock : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};

constexpr AxisLock operator|(AxisLock a, AxisLock b) { return AxisLock(std::uint8_t(a) | std::uint8_t(b)); }

// Whether every axis of `axes` is among `locks`.
constexpr bool holds(AxisLock locks, AxisLock axes) {
    return (std::uint8_t(locks) & std::uint8_t(axes)) == std::uint8_t(axes);
}

}  // namespace sl
