/*
 * Opens a store batch at a frame's start and closes it at its end, where a requested flush
 * follows. Interruptions and quit requests set a plain flag while a batch is open, else flush at
 * once. The suspend callback runs on another thread, so it leaves an atomic flag instead.
 */
#include "FrameCommits.h"

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "store/ProgressStore.h"

FrameCommits::FrameCommits(sl::Engine& engine, sl::ProgressStore& store) : engine_(engine), store_(store) {
    startHook_ = engine_.phase(sl::FramePhase::StartOfFrame).connect([this](double) { startFrame(); });
    endHook_ = engine_.phase(sl::FramePhase::EndOfFrame).connect([this](double) { endFrame(); });
    interruptionHook_ = engine_.interruptions().connect([this](bool interrupted) {
        if (interrupted) flushSoon();
    });
    quitHook_ = engine_.quitRequests().connect([this] { flushSoon(); });
}

// The suspend watch goes first, then the hooks, then an open frame (members end in
// the reverse of their order).
FrameCommits::~FrameCommits() = default;

void FrameCommits::startFrame() {
    if (!frame_) frame_.emplace(store_);
}

void FrameCommits::endFrame() {
    // Closed before the flush, which then covers this frame's writes too.
    frame_.reset();
    const bool suspended = suspended_.exchange(false);
    if (flushAtEnd_ || suspended) {
        flushAtEnd_ = false;
        store_.flush();
    }
}

void FrameCommits::flushSoon() {
    if (frame_)
        flushAtEnd_ = true;
    else
        store_.flush();
}

bool FrameCommits::saveWhenSuspended() {
    suspendWatch_ = std::make_unique<sl::SuspendWatch>([this] {
        // Set before flushing: an open frame's batch is not handed over yet, so its end must flush
        // again.
        suspended_ = true;
        store_.flushFromOtherThread();
    });
    if (suspendWatch_->problem().empty()) return true;
    sl::DebugLog::error("the app going to the background cannot be watched (" + suspendWatch_->problem() +
                        "): progress is saved only once it comes back");
    suspendWatch_.reset();
    return false;
}
