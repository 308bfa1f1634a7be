#pragma once
// The game's progress writes of one frame go to the store's writer as one step, at the
// frame's end, so no frame waits for the disk. When the game may not come back (it was
// interrupted: a phone app in the background can be killed at any time; or it asked to
// quit), that frame's end also waits until everything is on the disk.
#include <optional>

#include "store/StoreBatch.h"

namespace sl {
class Engine;
class ProgressStore;
}  // namespace sl

class FrameCommits {
public:
    FrameCommits(sl::Engine& engine, sl::ProgressStore& store);
    ~FrameCommits();  // a frame still open hands its writes over
    FrameCommits(const FrameCommits&) = delete;
    FrameCommits& operator=(const FrameCommits&) = delete;

private:
    void startFrame();
    void endFrame();
    // At the end of this frame, or now between frames.
    void flushSoon();

    sl::Engine& engine_;
    sl::ProgressStore& store_;
    std::optional<sl::StoreBatch> frame_;
    bool flushAtEnd_ = false;
    int startHook_ = 0;
    int endHook_ = 0;
    int interruptionHook_ = 0;
    int quitHook_ = 0;
};
