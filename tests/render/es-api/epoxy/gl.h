#pragma once
// Stands in for libepoxy's header when the renderer is compiled against the GLES 3.0
// API alone (Khronos' own header): a GL call or token that GLES 3.0 lacks does not
// compile.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
