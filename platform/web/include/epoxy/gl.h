#pragma once
// The browser's GL is WebGL 2, that is OpenGL ES 3.0, reached without a loader: this
// header stands where the desktop build includes libepoxy's.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
