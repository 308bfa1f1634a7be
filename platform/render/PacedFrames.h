#pragma once
// Frames in real time, as the windowed game runs them: each lasts the real time since
// the one before, they are paced to the target frame rate (FramePacer), and with a
// window each picture goes up on its frame's due time rather than whenever its work
// ends, so the time between pictures stays even while the frames' work varies. That
// costs at most one frame of latency, as a swap waiting for the display's refresh does.
//
//   PacedFrames paced(engine, Renderer::current());  // no renderer: pacing only
//   while (running) paced.runFrame();
#include <functional>

#include "render/FramePacer.h"

namespace sl {

class Engine;
class Renderer;

class PacedFrames {
public:
    using RunOne = std::function<void(Engine&, double)>;
    // runOne runs a frame of the given seconds; by default the engine's runFrame.
    PacedFrames(Engine& engine, Renderer* renderer, RunOne runOne = {});
    // The last picture goes up, and frames present as soon as they are drawn again.
    ~PacedFrames();
    PacedFrames(const PacedFrames&) = delete;
    PacedFrames& operator=(const PacedFrames&) = delete;

    void runFrame();

private:
    Engine& engine_;
    Renderer* renderer_;
    RunOne runOne_;
    FramePacer pacer_;
};

}  // namespace sl
