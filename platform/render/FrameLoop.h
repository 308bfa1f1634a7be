#pragma once
// The real-time frame loop: runs the engine's frames while keepGoing() says so. On the
// desktop frames are paced to the engine's frame rate and each picture goes up on its
// due time (PacedFrames), and run() returns when the loop ends. In the browser the
// page's animation frames drive it, since a page must hand control back between
// frames: run() never returns there, so whatever the frames use must outlive the call
// (held on the heap, not the stack).
#include <functional>

namespace sl {

class Engine;
class Renderer;

class FrameLoop {
public:
    static void run(Engine& engine, Renderer* renderer, std::function<bool()> keepGoing);
};

}  // namespace sl
