#pragma once
// Pointer input for the UI: the mouse and every finger take the same path, each as
// its own pointer (see PointerId). Each event is hit tested against a fresh layout for
// the window size; a click is one pointer going down and coming up on the same Button
// (see Button for holds and clicks). A press taken by an element without a Button
// does nothing, and nothing below it gets it. Only the mouse hovers; a finger shows on
// a button only while it holds it.
//
// Events run at once, in the caller's call: the desktop shell delivers them in the
// frame's input phase (engine.phase(FramePhase::Input)); the console as a command runs.
// Coordinates are window pixels from the top left. Callers that know of one pointer
// only leave the id out: it is the mouse.
#include <map>
#include <optional>

#include <glm/vec2.hpp>

#include "core/Handle.h"
#include "ui/PointerId.h"
#include "ui/UiLayout.h"

namespace sl {

class Button;
class Engine;

class UiInput {
public:
    explicit UiInput(const Engine& engine, float windowWidth = 1280, float windowHeight = 720);

    void setWindowSize(float width, float height);
    float windowWidth() const { return width_; }
    float windowHeight() const { return height_; }
    UiLayout layout() const;

    // Returns where the pointer went down. A pointer already down lets go of what it
    // held first, without a click (its lift was lost).
    UiHit pointerDown(float x, float y, PointerId pointer = mousePointer);
    // Lets go of what the pointer held; a click when it comes up over that button.
    // Returns where it came up.
    UiHit pointerUp(float x, float y, PointerId pointer = mousePointer);
    // A pointer that is down moves what it holds (over it or not); the mouse also
    // hovers. A finger that is not down is ignored.
    void pointerMove(float x, float y, PointerId pointer = mousePointer);
    // The mouse left the window: nothing is hovered.
    void pointerLeave();
    // A tap: down and up at one point (the mouse then leaves). Returns where it landed.
    UiHit click(float x, float y, PointerId pointer = mousePointer);

    // Every pointer is gone at once, as when the app loses the screen mid-touch: what
    // they held is let go without a click, and nothing is hovered.
    void cancelAll();

    // Where the pointer is, while it is down.
    std::optional<glm::vec2> downAt(PointerId pointer) const;

private:
    struct Down {
        Handle<Button> button;
        glm::vec2 at{0};
    };

    void hover(Button* button);
    static glm::vec2 fromCenter(const UiLayout& layout, const Button& button, float x, float y);

    const Engine& engine_;
    float width_;
    float height_;
    Handle<Button> hovered_;
    std::map<PointerId, Down> down_;
};

}  // namespace sl
