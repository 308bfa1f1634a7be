/*
 * Forwards each call to the engine's clock and keeps no state, so the engine must be reachable
 * through Engine::get().
 */
#include "Time.h"

#include <string>

#include "DebugLog.h"
#include "Engine.h"
#include "Value.h"

namespace sl {

float Time::deltaTime() { return float(Engine::get().clock().deltaTime()); }
float Time::unscaledDeltaTime() { return float(Engine::get().clock().unscaledDeltaTime()); }
double Time::time() { return Engine::get().clock().time(); }
double Time::realtimeSinceStartup() { return Engine::get().clock().realtime(); }
float Time::timeScale() { return Engine::get().clock().timeScale(); }
std::uint64_t Time::frameCount() { return Engine::get().clock().frame(); }

// The clock judges the value; its false return becomes a logged error here, and the caller is not
// told.
void Time::setTimeScale(float scale) {
    if (!Engine::get().clock().setTimeScale(scale))
        DebugLog::error("time scale " + formatFloat(scale) + " refused: it must be a number of 0 or more");
}

}  // namespace sl
