#pragma once
// The UI's console commands: press OBJ, tap X Y, get text / color / fill OBJ,
// get ui-center OBJ (where the element's centre shows, in window pixels) and
// get ui-rect OBJ (the box around the element where it shows: X Y W H).
// get buttons (what a press could reach now, topmost last) and key back (the back
// request of Esc and Android's Back key: the topmost back control a press could reach
// is pressed, as a tap would → ok PATH, or ok none). Presses and taps are clicks of the
// mouse pointer through the same hit testing as the mouse and touch, at the window size
// of the given input (1280×720 unless told otherwise). (`get interactable` and `bound`
// are ButtonCommands'.) The input must outlive the console.
namespace sl {

struct CommandLayer;
class UiInput;

class UiCommands {
public:
    // Without an input, for names and usage only: its commands must not run.
    static CommandLayer layer(UiInput* input);
};

}  // namespace sl
