#pragma once
// Failures never stop the game: an exception escaping a component's step is
// written to the debug log and the frame goes on.
#include <exception>
#include <string>

#include "DebugLog.h"

namespace sl {

class Component;
std::string describeStep(const Component& component, const char* step);

template <class F>
bool guarded(const Component& component, const char* step, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        DebugLog::error(describeStep(component, step) + " failed: " + e.what());
    } catch (...) {
        DebugLog::error(describeStep(component, step) + " failed");
    }
    return false;
}

}  // namespace sl
