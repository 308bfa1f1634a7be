/*
 * Applies small changes to scene references that may be unset: without an object, the colour and
 * interactable steps do nothing. List access goes through entry, which checks the index and logs
 * what it cannot find, so callers only need to test for null.
 */
#include "MenuSteps.h"

#include <string>

#include "core/DebugLog.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace {

const sl::Color kTopBarBright{1, 1, 1, 0.7f};
const sl::Color kTopBarDim{1, 1, 1, 0.28f};

}  // namespace

void MenuSteps::setImageColor(const sl::Handle<sl::GameObject>& object, const sl::Color& color) {
    if (!object) return;
    if (auto* image = object->getComponent<sl::Image>())
        image->setColor(color);
    else
        sl::DebugLog::error("Main: " + object->path() + " has no image");
}

void MenuSteps::setTopBar(const sl::Handle<sl::GameObject>& topbar, bool dim) {
    setImageColor(topbar, dim ? kTopBarDim : kTopBarBright);
}

void MenuSteps::setInteractable(const sl::Handle<sl::Button>& button, bool on) {
    if (button) button->setInteractable(on);
}

sl::GameObject* MenuSteps::entry(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field) {
    if (index < 0 || index >= int(list.size())) {
        sl::DebugLog::error("Main: " + std::string(field) + " has no entry " + std::to_string(index));
        return nullptr;
    }
    // The slot exists but holds nothing. This gets its own log line, apart from a bad index, and
    // get() then hands back null, which setEntryShown skips.
    if (!list[size_t(index)]) sl::DebugLog::error("Main: " + std::string(field) + "[" + std::to_string(index) + "] is not set");
    return list[size_t(index)].get();
}

void MenuSteps::setEntryShown(const std::vector<sl::Handle<sl::GameObject>>& list, int index, const char* field,
                              bool shown) {
    if (sl::GameObject* o = entry(list, index, field)) o->setActive(shown);
}
