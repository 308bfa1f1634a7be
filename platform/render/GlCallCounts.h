#pragma once
// Counts the GL calls a frame makes that a driver pays for on the CPU: draw calls
// (draws, clears and blits) and state changes (programs, textures, vertex arrays,
// buffers, framebuffers, switches, blend and depth modes, viewports) and uniform
// uploads. Counted by putting counting calls in front of the GL functions once the
// context is there, so the drawing code is as it was.
#include <cstdint>

namespace sl {

class GlCallCounts {
public:
    struct Counts {
        std::uint64_t frames = 0;
        std::uint64_t draws = 0;
        std::uint64_t states = 0;
        std::uint64_t uniforms = 0;
    };
    // Once a context is current; nothing where the GL functions are not reached
    // through pointers (the browser build).
    static void install();
    static void frameEnded();
    // The counts since the last take.
    static Counts take();
};

}  // namespace sl
