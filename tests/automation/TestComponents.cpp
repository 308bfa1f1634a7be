/*
 * Defines two components for the console tests to read, set and call by name. Each one's reflect()
 * ties such names to members. Probe's operations act on another object, load a scene, send out
 * events or wait, while Marker adds static fields that belong to the class and so outlast a scene.
 */
#include "TestComponents.h"

#include "analytics/Analytics.h"
#include "audio/AudioSource.h"
#include "core/Application.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/SceneManager.h"
#include "core/World.h"
#include "device/LinkOpener.h"

namespace sl::test {

SL_REGISTER_COMPONENT(Probe)

void Probe::reflect(ClassBuilder<Probe>& c) {
    // "add" is given twice below, so one name stands for both addOne() and addMany().
    c.field("count", &Probe::count_)
        .field("step", &Probe::step_)
        .field("title", &Probe::title_)
        .field("target", &Probe::target_)
        .field("partner", &Probe::partner_)
        .field("items", &Probe::items_)
        .field("offset", &Probe::offset_)
        .field("tint", &Probe::tint_)
        .state("ticks", &Probe::ticks_)
        .op("add", &Probe::addOne)
        .op("add", &Probe::addMany)
        .op("scale", &Probe::scale)
        .op("rename", &Probe::rename)
        .op("point", &Probe::point)
        .op("showTarget", &Probe::showTarget)
        .op("destroyTarget", &Probe::destroyTarget)
        .op("load", &Probe::load)
        .op("chatter", &Probe::chatter)
        .op("later", &Probe::later);
}

void Probe::showTarget(bool on) {
    // Without a target the operation does nothing, as does destroyTarget().
    if (target_) target_->setActive(on);
}

void Probe::destroyTarget() {
    if (target_) World::destroy(*target_);
}

void Probe::load(const std::string& scene) { SceneManager::loadScene(scene); }

// Sets off several kinds of event in a fixed order within one call. The object must also carry an
// AudioSource.
void Probe::chatter() {
    DebugLog::log("one");
    Analytics::levelStart(3);
    LinkOpener::open("https://example.com/x");
    getComponent<AudioSource>()->play();
    Analytics::customEvent("shop", {{"item", std::string("car")}, {"price", 2.5}, {"new", true}});
    DebugLog::warning("two");
    Application::quit();
}

Routine Probe::later() {
    // The caller gets control back here; the log line comes only after the wait.
    co_await waitSeconds(1);
    DebugLog::log("later");
}

SL_REGISTER_COMPONENT(Marker)

int Marker::version = 3;
std::string Marker::motto = "hi";

void Marker::reflect(ClassBuilder<Marker>& c) {
    c.staticField("version", &Marker::version).staticField("motto", &Marker::motto).field("weight", &Marker::weight_);
}

}  // namespace sl::test
