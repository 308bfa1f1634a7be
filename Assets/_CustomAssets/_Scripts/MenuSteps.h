#pragma once
// The small steps the menu's screens share on Main's scene-configured references.
// Their log lines name Main: the scene configures the references there.
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace sl {
class Button;
}

class MenuSteps {
public:
    // The image on the object takes the colour.
    static void setImageColor(const sl::Handle<sl::GameObject>& object, const sl::Color& color);
    // The top bar is bright over the main screen and the showroom, dim over the level map.
    static void setTopBar(const sl::Handle<sl::GameObject>& topbar, bool dim);
    static void setInteractable(const sl::Handle<sl::Button>& button, bool on);
    // An entry of a list field, or null (and a log line) when the index is outside it.
    static sl::GameObject* entry(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field);
    static void setEntryShown(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field,
                              bool shown);
};
