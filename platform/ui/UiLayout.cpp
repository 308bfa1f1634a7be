/*
 * Flattens the shown canvas trees into one list of elements, parents before children, each with
 * its laid-out rectangle and the map that takes it to the window. Panels then strike out what they
 * cover. Hit testing walks the list backwards, undoing each map to test the plain rectangle, and
 * climbs from the element it finds to a button. The list holds raw object pointers, so a layout
 * must not be used once its objects are gone.
 */
#include "ui/UiLayout.h"

#include <glm/common.hpp>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/GameArea.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace sl {

namespace {

bool shown(const GameObject& o) { return o.isLive() && !o.isPendingDestroy(); }

// A canvas inside another canvas's tree is laid out as part of the outer one.
bool isAncestor(const GameObject& maybe, const GameObject& of) {
    for (const GameObject* up = of.parent(); up; up = up->parent())
        if (up == &maybe) return true;
    return false;
}

bool insideAnotherCanvas(const GameObject& object) {
    for (const GameObject* up = object.parent(); up; up = up->parent())
        if (up->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiLayout UiLayout::compute(const Engine& engine, float windowWidth, float windowHeight) {
    UiLayout layout;
    const ScreenRect area = GameArea::of(windowWidth, windowHeight);
    for (Component* c : engine.findLive(Canvas::staticClass())) {
        auto* canvas = static_cast<Canvas*>(c);
        GameObject& root = *canvas->gameObject();
        if (!canvas->enabled() || !shown(root) || insideAnotherCanvas(root)) continue;
        const float scale = canvas->scaleFactor(area.width, area.height);
        // The root fills the game area whatever its own transform says.
        const UiElement rootElement{&root, area, {}, canvas, scale};
        layout.elements_.push_back(rootElement);
        for (auto& child : root.children())
            if (shown(*child)) layout.addTree(*child, rootElement);
    }
    // Runs once every canvas is in the list, since a panel in a later canvas also hides elements
    // of earlier ones.
    layout.dropWhatPanelsHide();
    return layout;
}

void UiLayout::dropWhatPanelsHide() {
    const auto hides = [](const UiElement& e) {
        const Image* image = e.object->getComponent<Image>();
        return image && image->hidesBeneath() && image->enabled() && image->isLive() && image->drawColor().a > 0;
    };
    std::vector<char> hidden(elements_.size(), 0);
    for (size_t top = 0; top < elements_.size(); ++top) {
        if (hidden[top] || !hides(elements_[top])) continue;
        const UiElement& panel = elements_[top];
        for (size_t i = 0; i < top; ++i) {
            const UiElement& e = elements_[i];
            if (isAncestor(*e.object, *panel.object)) continue;
            // One point decides: a half-covered element stays when its centre is outside the
            // panel, and a child is judged by its own centre, apart from its parent.
            const glm::vec2 c = e.screenCenter();
            if (panel.covers(c.x, c.y)) hidden[i] = 1;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!hidden[i]) elements_[kept++] = elements_[i];
    elements_.resize(kept);
}

ScreenRect UiElement::screenBounds() const {
    if (toScreen.isIdentity()) return rect;
    // A turned or scaled rectangle has its extremes at its corners, so these four suffice: 100 by
    // 40 turned 90 degrees gives a box 40 wide and 100 high.
    const glm::vec2 corners[] = {toScreen.apply({rect.x, rect.y}), toScreen.apply({rect.right(), rect.y}),
                                 toScreen.apply({rect.x, rect.bottom()}), toScreen.apply({rect.right(), rect.bottom()})};
    glm::vec2 low = corners[0], high = corners[0];
    for (const glm::vec2& c : corners) low = glm::min(low, c), high = glm::max(high, c);
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool UiElement::covers(float x, float y) const {
    const auto p = toScreen.unapply({x, y});
    return p && rect.contains(p->x, p->y);
}

void UiLayout::addTree(GameObject& object, const UiElement& parent) {
    const RectTransform* placement = object.getComponent<RectTransform>();
    UiElement e{&object, parent.rect, parent.toScreen, parent.canvas, parent.scale};
    // Without a RectTransform the element fills its parent and turns about its centre.
    Vec2 pivot{0.5f, 0.5f};
    if (placement) {
        e.rect = placement->place(parent.rect, parent.scale);
        pivot = placement->pivot();
    }
    const Vec3& euler = object.localEulerAngles();
    const Vec3& size = object.localScale();
    if (euler.z != 0 || size.x != 1 || size.y != 1) {
        // Pivots count up from the bottom while window y runs down: with y 100, height 40 and
        // pivot.y 0.25 the point lies at 140 - 10 = 130.
        const glm::vec2 at(e.rect.x + e.rect.width * pivot.x, e.rect.bottom() - e.rect.height * pivot.y);
        // The object's own turn applies first, in the unturned plane where its rectangle and pivot
        // were laid out; the parent's map then carries the result along. Swapped, the pivot would
        // be taken in the wrong plane.
        e.toScreen = parent.toScreen.after(UiTransform::about(at, euler.z, {size.x, size.y}));
    }
    elements_.push_back(e);  // children go by the copy: the vector grows under them
    for (auto& child : object.children())
        if (shown(*child)) addTree(*child, e);
}

const UiElement* UiLayout::find(const GameObject& object) const {
    for (const UiElement& e : elements_)
        if (e.object == &object) return &e;
    return nullptr;
}

UiHit UiLayout::hitTest(float x, float y) const {
    for (auto e = elements_.rbegin(); e != elements_.rend(); ++e) {
        // An element that takes no presses is passed through, but the first that does ends the
        // search, even when buttonFor finds nothing.
        if (!e->covers(x, y) || !takesPresses(*e->object)) continue;
        UiHit hit;
        hit.element = e->object;
        hit.button = buttonFor(*e->object, *e->canvas->gameObject());
        return hit;
    }
    return {};
}

Button* UiLayout::pressableButton(const UiElement& element) const {
    if (element.object->isPendingDestroy()) return nullptr;
    const glm::vec2 centre = element.screenCenter();
    const UiHit hit = hitTest(centre.x, centre.y);
    Button* button = hit.button.get();
    // Compares the button's object, not the element hit, so a press taken by a child such as a
    // label still counts for the button above it.
    return button && button->acceptsPresses() && button->gameObject() == element.object ? button : nullptr;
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
        // Tested after the root's own buttons, so a button on the canvas root is still found while
        // those above it are not.
        if (o == &canvasRoot) break;
    }
    return nullptr;
}

}  // namespace sl
