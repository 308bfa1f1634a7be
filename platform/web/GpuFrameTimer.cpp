/*
 * Times frames on the GPU with a ring of queries, so that reading a result never waits for the
 * GPU. begin() and end() bracket a frame and queue its query; collect() later takes finished ones,
 * oldest first. Without the extension nothing is ever queued.
 */
#include "GpuFrameTimer.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <emscripten/html5.h>

namespace sl {

GpuFrameTimer::GpuFrameTimer() {
    const auto context = emscripten_webgl_get_current_context();
    available_ = context && emscripten_webgl_enable_extension(context, "EXT_disjoint_timer_query_webgl2");
    if (available_) glGenQueries(GLsizei(slots), queries_.data());
}

GpuFrameTimer::~GpuFrameTimer() {
    if (available_) glDeleteQueries(GLsizei(slots), queries_.data());
}

bool GpuFrameTimer::begin() {
    if (!available_ || running_ || pending_ == slots) return false;
    glBeginQuery(GL_TIME_ELAPSED_EXT, queries_[next_]);
    running_ = true;
    return true;
}

void GpuFrameTimer::end() {
    if (!running_) return;
    glEndQuery(GL_TIME_ELAPSED_EXT);
    running_ = false;
    next_ = (next_ + 1) % slots;
    ++pending_;
}

std::optional<double> GpuFrameTimer::collect() {
    if (!pending_) return std::nullopt;
    // Adding slots keeps the unsigned subtraction from wrapping: with next_ 1 and pending_ 3, (1 +
    // 6 - 3) % 6 is 4, the oldest of 4, 5 and 0.
    const unsigned oldest = queries_[(next_ + slots - pending_) % slots];
    GLuint ready = 0;
    glGetQueryObjectuiv(oldest, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready) return std::nullopt;
    --pending_;
    GLuint nanoseconds = 0;
    glGetQueryObjectuiv(oldest, GL_QUERY_RESULT, &nanoseconds);
    GLint disjoint = 0;
    glGetIntegerv(GL_GPU_DISJOINT_EXT, &disjoint);
    if (disjoint) return collect();  // this one is not to be trusted; the next may be
    return nanoseconds * 1e-9;
}

}  // namespace sl
