#pragma once
#include <cstdint>

namespace sl {

// Names a started routine so that it can be stopped; empty when none was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace sl
