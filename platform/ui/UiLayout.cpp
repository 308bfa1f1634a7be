#include "ui/UiLayout.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"

namespace sl {

namespace {

bool shown(const GameObject& o) { return o.isLive() && !o.isPendingDestroy(); }

// A canvas inside another canvas's tree is laid out as part of the outer one.
bool insideAnotherCanvas(const GameObject& object) {
    for (const GameObject* up = object.parent(); up; up = up->parent())
        if (up->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiLayout UiLayout::compute(const Engine& engine, float windowWidth, float windowHeight) {
    UiLayout layout;
    const ScreenRect window{0, 0, windowWidth, windowHeight};
    for (Component* c : engine.findLive(Canvas::staticClass())) {
        auto* canvas = static_cast<Canvas*>(c);
        GameObject& root = *canvas->gameObject();
        if (!canvas->enabled() || !shown(root) || insideAnotherCanvas(root)) continue;
        const float scale = canvas->scaleFactor(windowWidth, windowHeight);
        layout.elements_.push_back({&root, window, canvas, scale});
        for (auto& child : root.children())
            if (shown(*child)) layout.addTree(*child, window, *canvas, scale);
    }
    return layout;
}

void UiLayout::addTree(GameObject& object, const ScreenRect& parentRect, const Canvas& canvas, float scale) {
    const RectTransform* placement = object.getComponent<RectTransform>();
    const ScreenRect rect = placement ? placement->place(parentRect, scale) : parentRect;
    elements_.push_back({&object, rect, &canvas, scale});
    for (auto& child : object.children())
        if (shown(*child)) addTree(*child, rect, canvas, scale);
}

const UiElement* UiLayout::find(const GameObject& object) const {
    for (const UiElement& e : elements_)
        if (e.object == &object) return &e;
    return nullptr;
}

UiHit UiLayout::hitTest(float x, float y) const {
    for (auto e = elements_.rbegin(); e != elements_.rend(); ++e) {
        if (!e->rect.contains(x, y) || !takesPresses(*e->object)) continue;
        UiHit hit;
        hit.element = e->object;
        hit.button = buttonFor(*e->object, *e->canvas->gameObject());
        return hit;
    }
    return {};
}

bool UiLayout::takesPresses(const GameObject& object) {
    for (Graphic* g : object.getComponents<Graphic>())
        if (g->takesPresses()) return true;
    return false;
}

// Disabled buttons are passed over, as if absent; a non-interactable one still gets
// the press (and ignores it).
Button* UiLayout::buttonFor(GameObject& element, const GameObject& canvasRoot) {
    for (GameObject* o = &element; o; o = o->parent()) {
        for (Button* b : o->getComponents<Button>())
            if (b->enabled() && b->isLive()) return b;
        if (o == &canvasRoot) break;
    }
    return nullptr;
}

}  // namespace sl
