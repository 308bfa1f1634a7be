/*
 * Answers console commands about what is rendered: the handlers resolve the call's words to an
 * object, a field or a file name, ask the component, material or current renderer, and return the
 * reply as text. Failures found on the way leave as CommandError. install ties each handler to its
 * command words.
 */
#include "automation/RenderCommands.h"

#include <string>

#include "automation/CommandCall.h"
#include "automation/CommandError.h"
#include "automation/CommandRegistry.h"
#include "core/ClassInfo.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Renderer.h"

namespace sl {

namespace {

// Reports the component's own switch, so a component that is on under an inactive object still
// answers true.
template <class C>
std::string switchedOn(CommandCall& c) {
    GameObject& o = c.references().object(c.arg(0));
    const C* component = o.getComponent<C>();
    if (!component) throw CommandError(o.path() + " has no " + C::className());
    return component->enabled() ? "true" : "false";
}

std::string materialTexture(CommandCall& c) {
    const Token& word = c.arg(0);
    const MemberReference m = c.references().member(word);
    const FieldAccess access = c.references().field(m.owner, m.ownerText, m.name);
    using Codec = TypeCodec<std::shared_ptr<Material>>;
    // The type is checked before the value because fields of other types can hold a string too,
    // and that string would then be looked up as a material name.
    if (access.field->typeName != Codec::name())
        throw CommandError(word.text + " is a " + access.field->typeName + ", not a material");
    const Value held = access.field->get(access.component);
    if (!held.is<std::string>()) throw CommandError(word.text + " holds no material");
    try {
        return quoteJson(Material::find(held.as<std::string>())->mainTexture());
    } catch (const MaterialError& e) {
        throw CommandError(e.what());
    }
}

std::string screenshot(CommandCall& c) {
    Renderer* renderer = Renderer::current();
    if (!renderer) throw CommandError("there is no window in headless mode");
    std::string error;
    if (!renderer->screenshot(c.arg(0).text, error)) throw CommandError(error);
    return {};
}

}  // namespace

void RenderCommands::install(CommandRegistry& registry) {
    registry.add("screenshot", {"screenshot FILE", 1, 1, screenshot});
    registry.add("get camera", {"get camera OBJ", 1, 1, switchedOn<Camera>});
    registry.add("get renderer", {"get renderer OBJ", 1, 1, switchedOn<MeshRenderer>});
    registry.add("get texture", {"get texture REF.field", 1, 1, materialTexture});
}

}  // namespace sl
