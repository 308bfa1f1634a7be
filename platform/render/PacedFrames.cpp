#include "render/PacedFrames.h"

#include <utility>

#include "core/Engine.h"
#include "render/Renderer.h"

namespace sl {

PacedFrames::PacedFrames(Engine& engine, Renderer* renderer, RunOne runOne)
    : engine_(engine), renderer_(renderer), runOne_(std::move(runOne)) {
    if (renderer_) renderer_->holdPresents(true);
}

PacedFrames::~PacedFrames() {
    if (renderer_) renderer_->holdPresents(false);
}

void PacedFrames::runFrame() {
    const double seconds = pacer_.beginFrame(engine_.frameSeconds());
    if (runOne_) runOne_(engine_, seconds);
    else engine_.runFrame(seconds);
    // The swap starts a copy's length early and returns on the due time, so that the
    // pictures go up a period apart however long each copy takes.
    const FramePacer::Clock::duration lead = renderer_ ? renderer_->presentLead() : FramePacer::Clock::duration::zero();
    pacer_.waitForNext(engine_.frameSeconds(), lead);
    if (renderer_) renderer_->presentHeld([this] { pacer_.holdUntilDue(); });
}

}  // namespace sl
