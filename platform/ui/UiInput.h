#pragma once
// Pointer input for the UI: mouse and touch take the same path. Each event is hit
// tested against a fresh layout for the window size; a click is a pointer going down
// and coming up on the same Button. A press taken by an element without a Button
// does nothing, and nothing below it gets it.
//
// Events run at once, in the caller's call: the desktop shell delivers them in the
// frame's input phase (engine.phase(FramePhase::Input)); the console as a command runs.
// Coordinates are window pixels from the top left.
#include "core/Handle.h"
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

    // Returns where the pointer went down.
    UiHit pointerDown(float x, float y);
    // Clicks the button it went down on when it comes up over that button again;
    // returns where it came up.
    UiHit pointerUp(float x, float y);
    // Hover (and pressed-while-over) for the button under the pointer.
    void pointerMove(float x, float y);
    // The pointer left the window, or a finger lifted: nothing is hovered.
    void pointerLeave();
    // A tap: down and up at one point, then the finger lifts. Returns where it landed.
    UiHit click(float x, float y);

private:
    void hover(Button* button);

    const Engine& engine_;
    float width_;
    float height_;
    Handle<Button> hovered_;
    Handle<Button> pressed_;
};

}  // namespace sl
