#pragma once
// The small steps every controller takes on its scene-configured references. A
// reference the scene left empty is skipped: the flow goes on without it.
#include <string>

#include "core/Handle.h"

namespace sl {
class GameObject;
class Text;
}

class SceneSteps {
public:
    static void show(const sl::Handle<sl::GameObject>& object, bool shown);
    // It and all its parents are active.
    static bool showing(const sl::Handle<sl::GameObject>& object);
    static void setText(const sl::Handle<sl::Text>& label, const std::string& text);
    static void setText(const sl::Handle<sl::Text>& label, int value);
    // Plays the object's tween animation from its beginning; `owner` names the
    // controller in the log line when the object has none.
    static void restartTween(const sl::GameObject* object, const std::string& owner);
};
