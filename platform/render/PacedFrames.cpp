#include "render/PacedFrames.h"

#include "core/Engine.h"
#include "render/Renderer.h"

namespace sl {

PacedFrames::PacedFrames(Engine& engine, Renderer* renderer) : engine_(engine), renderer_(renderer) {
    if (renderer_) renderer_->holdPresents(true);
}

PacedFrames::~PacedFrames() {
    if (renderer_) renderer_->holdPresents(false);
}

void PacedFrames::runFrame() {
    engine_.runFrame(pacer_.beginFrame(engine_.frameSeconds()));
    pacer_.waitForNext(engine_.frameSeconds());
    if (renderer_) renderer_->presentHeld();
}

}  // namespace sl
