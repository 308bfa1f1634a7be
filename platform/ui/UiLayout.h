#pragma once
// The screen rectangles of every shown UI element for one window size, in draw order,
// and hit testing over them. Each canvas's root fills the window's game area (the
// whole window, or a landscape band in an upright one: see GameArea); rectangles are
// still in window pixels, so pointer positions need no mapping.
//
// Shown: below a live, enabled Canvas, active in the hierarchy and not being
// destroyed. Draw order: canvases in scene order (the active scene's, then the
// persistent objects'), and within a canvas each object after its parent and its
// earlier siblings, so later siblings and children draw over earlier ones.
//
// An element's rectangle is laid out as its anchors say; its object's z rotation and
// x/y scale then turn and scale it about its pivot on screen, children included
// (see UiTransform). Hit testing follows the turned rectangle.
//
// A shown Image marked hidesBeneath (a panel's backing) takes out of the layout every
// element before it in draw order, other than its own ancestors, whose shown centre it
// covers: what a panel is opened over is neither drawn nor pressed nor reported shown.
//
// A layout is a snapshot: compute it again after the scene or the window changes.
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "ui/ScreenRect.h"
#include "ui/UiTransform.h"

namespace sl {

class Button;
class Canvas;
class Engine;
class GameObject;

struct UiElement {
    GameObject* object = nullptr;
    ScreenRect rect;          // as laid out, before rotation and scale
    UiTransform toScreen;     // from rect's plane to the window
    const Canvas* canvas = nullptr;
    float scale = 1;  // the canvas's pixels per reference unit

    // The rectangle's centre where it shows.
    glm::vec2 screenCenter() const { return toScreen.apply({rect.centerX(), rect.centerY()}); }
    // The box around the rectangle where it shows, turned and scaled.
    ScreenRect screenBounds() const;
    // Whether the window point lies on the element as it shows.
    bool covers(float x, float y) const;
};

// Where a press lands: the element that took it, and the Button that gets it (on that
// element or its nearest ancestor with a live, enabled Button; none when no ancestor
// has one: the press is taken and does nothing).
struct UiHit {
    Handle<GameObject> element;
    Handle<Button> button;
    explicit operator bool() const { return bool(element); }
};

class UiLayout {
public:
    static UiLayout compute(const Engine& engine, float windowWidth, float windowHeight);

    const std::vector<UiElement>& elements() const { return elements_; }
    // Null when the object is not a shown element.
    const UiElement* find(const GameObject& object) const;
    // The topmost element at the point (window pixels from the top left) that takes
    // presses: it carries a Graphic that is live, enabled and a raycast target.
    UiHit hitTest(float x, float y) const;
    // The element's own Button when a press at its shown centre reaches it: the button
    // is live, enabled and interactable, and nothing covers it there. Null otherwise.
    Button* pressableButton(const UiElement& element) const;

private:
    void addTree(GameObject& object, const UiElement& parent);
    void dropWhatPanelsHide();
    static bool takesPresses(const GameObject& object);
    static Button* buttonFor(GameObject& element, const GameObject& canvasRoot);

    std::vector<UiElement> elements_;
};

}  // namespace sl
