/*
 * Connects engine signals to the console's event list. Each listen() call pairs one signal with a
 * lambda that turns its arguments into a line, a kind word and usually a detail, and the collector
 * runs that lambda whenever the signal fires.
 */
#include "automation/CoreEvents.h"

#include "analytics/Analytics.h"
#include "analytics/AnalyticsFormat.h"
#include "audio/AudioSource.h"
#include "automation/EventCollector.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Value.h"
#include "device/LinkOpener.h"

namespace sl {

void CoreEvents::install(EventCollector& events, Engine& engine) {
    Engine::Scope scope(engine);  // the signals of this engine's services
    events.listen(engine.sceneActivated(), [](const std::string& name) { return "scene " + name; });
    events.listen(engine.quitRequests(), [] { return std::string("quit"); });
    // The text is quoted as a JSON string, so a message with a line break in it still makes a
    // single event line.
    events.listen(engine.logLines(), [](LogLevel, const std::string& text) { return "log " + quoteJson(text); });
    events.listen(Analytics::events(), [](const std::string& name, const AnalyticsParams& params) {
        return "analytics " + formatAnalyticsEvent(name, params);
    });
    events.listen(LinkOpener::opened(), [](const std::string& url) { return "link " + url; });
    events.listen(AudioSource::started(),
                  [](AudioSource& source, const std::string&) { return "sound " + source.gameObject()->path(); });
    events.listen(AudioSource::musicSwitched(),
                  [](AudioSource&, bool on) { return std::string("music ") + (on ? "on" : "off"); });
}

}  // namespace sl
