#pragma once
// The game's progress writes of one frame go to the store's writer as one step, at the
// frame's end, so no frame waits for the disk. When the game may not come back (it was
// interrupted: a phone app in the background can be killed at any time; or it asked to
// quit), that frame's end also waits until everything is on the disk. A phone may also
// kill the app while its loop is held in the background, before the event reaches a
// frame: saveWhenSuspended() waits for the disk inside the system's own callback.
#include <atomic>
#include <memory>
#include <optional>

#include "core/Connection.h"
#include "device/SuspendWatch.h"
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

    // From now on, the system sending the app to the background or ending it returns
    // only once every step handed to the writer is on the disk, and a frame open
    // meanwhile waits for its own at its end. For where the system sends such events
    // (the windowed game); false, and why in the log, when they cannot be watched.
    bool saveWhenSuspended();

private:
    void startFrame();
    void endFrame();
    // At the end of this frame, or now between frames.
    void flushSoon();

    sl::Engine& engine_;
    sl::ProgressStore& store_;
    std::optional<sl::StoreBatch> frame_;
    bool flushAtEnd_ = false;
    std::atomic<bool> suspended_ = false;  // set on the system's thread
    sl::Connection startHook_;
    sl::Connection endHook_;
    sl::Connection interruptionHook_;
    sl::Connection quitHook_;
    std::unique_ptr<sl::SuspendWatch> suspendWatch_;  // last: it ends first
};
