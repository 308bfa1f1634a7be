#include "automation/ExplorationCommands.h"

#include <string>

#include "automation/CommandCall.h"
#include "automation/CommandRegistry.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Value.h"
#include "physics/Collider.h"
#include "ui/UiInput.h"

namespace sl {

namespace {

// A path as one console word: quoted when it would otherwise split.
void appendWord(std::string& out, const std::string& path) {
    out += out.empty() ? "" : " ";
    out += path.find_first_of(" \"") == std::string::npos ? path : quoteJson(path);
}

// In draw order (topmost last).
std::string buttons(UiInput& input) {
    const UiLayout layout = input.layout();
    std::string out;
    for (const UiElement& e : layout.elements())
        if (layout.pressableButton(e)) appendWord(out, e.object->path());
    return out;
}

void collectTriggers(const Scene& scene, std::string& out) {
    scene.forEachObject([&](GameObject& o) {
        if (Collider::liveTriggerOf(o)) appendWord(out, o.path());
    });
}

// Objects with a live trigger volume, in scene order (the active scene's, then the
// persistent objects').
std::string triggers(CommandCall& c) {
    std::string out;
    collectTriggers(c.engine().activeScene(), out);
    collectTriggers(c.engine().persistentScene(), out);
    return out;
}

}  // namespace

void ExplorationCommands::install(CommandRegistry& registry, UiInput& input) {
    registry.add("get buttons", {"get buttons", 0, 0, [&input](CommandCall&) { return buttons(input); }});
    registry.add("get triggers", {"get triggers", 0, 0, triggers});
}

}  // namespace sl
