/*
 * Answers console queries about buttons: whether one is interactable, and which objects trigger a
 * given operation. The second resolves its argument to a component and operation, then gathers
 * matching paths from the active scene and the persistent one into a single string.
 */
#include "ui/ButtonCommands.h"

#include <string>

#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "automation/OperationCommands.h"
#include "core/ClassInfo.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "ui/Button.h"

namespace sl {

namespace {

std::string interactable(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const Button* button = o.getComponent<Button>();
    if (!button) throw CommandError(o.path() + " has no Button");
    // Reports the button's own flag only; a disabled component or an object that isn't live can
    // still answer true.
    return button->interactable() ? "true" : "false";
}

void collectBound(const Scene& scene, const OperationTarget& target, std::string& out) {
    scene.forEachObject([&](GameObject& o) {
        if (o.isPendingDestroy()) return;
        for (const Button* button : o.getComponents<Button>())
            for (const OperationBinding& binding : button->onClick())
                if (binding.bindsTo(target.component, target.operation->name)) {
                    // The separator goes in only when something is already listed, which also
                    // holds across the two scenes since they share the string.
                    if (!out.empty()) out += ' ';
                    out += o.path();
                    // Leaves the lambda for this object only, so an object with several matching
                    // bindings is listed once and the walk goes on.
                    return;
                }
    });
}

std::string bound(CommandCall& c) {
    const OperationTarget target = OperationCommands::target(c.references().member(c.arg(0)), nullptr, true);
    std::string paths;
    collectBound(c.engine().activeScene(), target, paths);
    collectBound(c.engine().persistentScene(), target, paths);
    // Empty when no button is bound to the operation, which is not treated as an error.
    return paths;
}

}  // namespace

CommandLayer ButtonCommands::layer() {
    return {"UI layer",
            {
                {"get interactable", {"get interactable OBJ", 1, 1, interactable}},
                {"bound", {"bound REF.operation", 1, 1, bound}},
            },
            {}};
}

}  // namespace sl
