/*
 * Wires the engine's scene, quit and log signals to the event collector when the layer is
 * attached; it brings no commands of its own.
 */
#include "automation/CoreEvents.h"

#include "automation/CommandLayer.h"
#include "automation/EventCollector.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Value.h"

namespace sl {

CommandLayer CoreEvents::layer() {
    return {"engine core", {}, [](Engine& engine, EventCollector& events) {
                events.listen(engine.sceneActivated(), [](const std::string& name) { return "scene " + name; });
                events.listen(engine.quitRequests(), [] { return std::string("quit"); });
                // Quoted as JSON so that a log text with line breaks still fills one event line.
                events.listen(engine.logLines(),
                              [](LogLevel, const std::string& text) { return "log " + quoteJson(text); });
            }};
}

}  // namespace sl
