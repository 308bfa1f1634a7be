#pragma once
// Touches as a phone's screen sends them, for the windowed console:
//   touch down|move|up ID X Y   an SDL finger event for finger ID at window pixel X, Y
// The event is pushed into the window's SDL queue and the queue is handled at once,
// through the same path as the device's own touches; no frame runs, so what the
// finger holds shows in the game from the next frame on. A finger that is down cannot
// go down again, nor one that is not down move or lift. Answers err when headless.
// The input must outlive the console.
namespace sl {

struct CommandLayer;
class UiInput;

class TouchCommands {
public:
    // Without an input, for names and usage only: its command must not run.
    static CommandLayer layer(UiInput* input);
};

}  // namespace sl
