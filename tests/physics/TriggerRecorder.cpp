/*
 * Records each trigger enter and exit its object receives as a line of text in events, and can
 * switch off or destroy that object from inside the enter callback.
 */
#include "TriggerRecorder.h"

#include "core/ClassBuilder.h"
#include "core/World.h"
#include "physics/Collider.h"

namespace sl::test {

SL_REGISTER_COMPONENT(TriggerRecorder)

void TriggerRecorder::reflect(ClassBuilder<TriggerRecorder>& c) {
    c.field("deactivateOnEnter", &TriggerRecorder::deactivateOnEnter)
        .field("destroyOnEnter", &TriggerRecorder::destroyOnEnter);
}

void TriggerRecorder::note(const char* what, Collider& other) {
    events.push_back(std::string(what) + " " + other.gameObject()->name() + " " + other.classInfo().name() + " " +
                     other.tag());
}

void TriggerRecorder::onTriggerEnter(Collider& other) {
    // Noted before either flag acts, so the line is written while both objects are still as the
    // callback found them.
    note("enter", other);
    if (deactivateOnEnter) gameObject()->setActive(false);
    if (destroyOnEnter) World::destroy(*gameObject());
}

void TriggerRecorder::onTriggerExit(Collider& other) { note("exit", other); }

}  // namespace sl::test
