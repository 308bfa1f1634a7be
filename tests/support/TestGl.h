#pragma once
// Which GL the window tests draw with. CTest runs them twice: as they are (desktop GL)
// and with STUNTLINE_TEST_GLES=1, on an OpenGL ES 3.0 context as a phone has.
#include <cstdlib>
#include <string>

namespace sl::test {

inline bool testingOnGles() {
    const char* v = std::getenv("STUNTLINE_TEST_GLES");
    return v && std::string(v) == "1";
}

// Mesa gives GLES on X through EGL, and exactly 3.0 (not the 3.2 it can) only when told.
inline void useMesaGles30() {
    ::setenv("SDL_VIDEO_X11_FORCE_EGL", "1", 1);
    ::setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
}

// The start of GL_VERSION on an ES 3.0 context.
inline constexpr const char* gles30Version = "OpenGL ES 3.0";

}  // namespace sl::test
