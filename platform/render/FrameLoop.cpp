/*
 * Runs paced frames one after another, asking keepGoing before each of them.
 */
#include "render/FrameLoop.h"

#include "render/PacedFrames.h"

namespace sl {

void FrameLoop::run(Engine& engine, Renderer* renderer, std::function<bool()> keepGoing) {
    PacedFrames paced(engine, renderer);
    while (keepGoing()) paced.runFrame();
}

}  // namespace sl
