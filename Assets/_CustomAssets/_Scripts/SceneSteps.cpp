/*
 * Wraps single calls on optional references so that controllers need no checks of their own.
 */
#include "SceneSteps.h"

#include "core/DebugLog.h"
#include "core/GameObject.h"
#include "tween/Tween.h"
#include "ui/Text.h"

void SceneSteps::show(const sl::Handle<sl::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// True also guarantees the reference is set, so a caller may use the object straight after.
bool SceneSteps::showing(const sl::Handle<sl::GameObject>& object) { return object && object->activeInHierarchy(); }

void SceneSteps::setText(const sl::Handle<sl::Text>& label, const std::string& text) {
    if (label) label->setText(text);
}

void SceneSteps::setText(const sl::Handle<sl::Text>& label, int value) { setText(label, std::to_string(value)); }

// A null object is skipped silently; only an existing object without a tween is logged.
void SceneSteps::restartTween(const sl::GameObject* object, const std::string& owner) {
    if (!object) return;
    if (auto* tween = object->getComponent<sl::Tween>())
        tween->restart();
    else
        sl::DebugLog::error(owner + ": " + object->path() + " has no tween animation");
}
