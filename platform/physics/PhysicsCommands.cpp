/*
 * Lets the console read rigidbody state and act out the player's entering or leaving a trigger
 * volume. layer() ties each command text to its handler, which returns its answer as text or
 * throws CommandError when the object lacks what the command needs. enter and exit call
 * TriggerEvents directly, so no real contact is needed and they do not themselves change the
 * overlaps PhysicsWorld records.
 */
#include "physics/PhysicsCommands.h"

#include <string>

#include "automation/ArgumentParser.h"
#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/GameObject.h"
#include "core/Value.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"
#include "physics/TriggerEvents.h"

namespace sl {

namespace {

bool usable(const Collider& c) { return c.isLive() && c.enabled() && !c.gameObject()->isPendingDestroy(); }

Rigidbody& rigidbody(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    Rigidbody* rb = o.getComponent<Rigidbody>();
    if (!rb) throw CommandError(o.path() + " has no Rigidbody");
    return *rb;
}

Collider& volumeOf(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    if (Collider* volume = Collider::liveTriggerOf(o)) return *volume;
    throw CommandError(o.path() + " has no live trigger volume");
}

Collider& playerShape(CommandCall& c) {
    // Trigger volumes on the player are passed over, as are shapes switched off or being
    // destroyed. When one tagged object has no usable shape, the search goes on to the next.
    for (GameObject* o : c.engine().findLiveWithTag("Player"))
        for (Collider* collider : o->getComponents<Collider>())
            if (!collider->isTrigger() && usable(*collider)) return *collider;
    throw CommandError("no live object tagged \"Player\" has a live collision shape");
}

std::string enter(CommandCall& c) {
    Collider& volume = volumeOf(c);
    TriggerEvents::enter(volume, playerShape(c));
    return "";
}

std::string leave(CommandCall& c) {
    Collider& volume = volumeOf(c);
    TriggerEvents::exit(volume, playerShape(c));
    return "";
}

std::string kinematic(CommandCall& c) { return rigidbody(c).isKinematic() ? "true" : "false"; }
std::string drag(CommandCall& c) { return formatFloat(rigidbody(c).drag()); }
std::string velocity(CommandCall& c) { return Value(rigidbody(c).velocity()).format(); }

std::string locks(CommandCall& c) {
    std::string out;
    // An empty `out` marks the first flag, the only one without a leading space: position y locked
    // alone gives "0 1 0 0 0 0".
    for (bool locked : rigidbody(c).constraints()) out += out.empty() ? (locked ? "1" : "0") : (locked ? " 1" : " 0");
    return out;
}

void collectTriggers(const Scene& scene, std::string& out) {
    scene.forEachObject([&](GameObject& o) {
        // An object is listed once however many volumes it has, because liveTriggerOf stops at the
        // first.
        if (Collider::liveTriggerOf(o)) ArgumentParser::appendWord(out, o.path());
    });
}

// In scene order: the active scene's, then the persistent objects'.
std::string triggers(CommandCall& c) {
    std::string out;
    collectTriggers(c.engine().activeScene(), out);
    collectTriggers(c.engine().persistentScene(), out);
    return out;
}

}  // namespace

CommandLayer PhysicsCommands::layer() {
    return {"physics layer",
            {
                {"enter", {"enter OBJ", 1, 1, enter}},
                {"exit", {"exit OBJ", 1, 1, leave}},
                {"get kinematic", {"get kinematic OBJ", 1, 1, kinematic}},
                {"get drag", {"get drag OBJ", 1, 1, drag}},
                {"get locks", {"get locks OBJ", 1, 1, locks}},
                {"get velocity", {"get velocity OBJ", 1, 1, velocity}},
                {"get triggers", {"get triggers", 0, 0, triggers}},
            },
            {}};
}

}  // namespace sl
