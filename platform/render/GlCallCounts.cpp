/*
 * Puts counting functions into libepoxy's function pointers, so a call to a listed GL function
 * raises one field of totals and then goes on to the driver. install() needs a current context,
 * since it asks SDL for the driver's addresses. frameEnded() adds to the same totals, and take()
 * hands them over and zeroes them. In the Emscripten build these are stubs, and the counts stay at
 * zero.
 */
#include "GlCallCounts.h"

#ifdef __EMSCRIPTEN__

namespace sl {

void GlCallCounts::install() {}
void GlCallCounts::frameEnded() {}
GlCallCounts::Counts GlCallCounts::take() { return {}; }

}  // namespace sl

#else

#include <SDL.h>
// Quoted: this file reaches into libepoxy's own pointers, which the GLES 3.0 API check
// (it takes the files that include <epoxy/gl.h>) has no stand-in for.
#include "epoxy/gl.h"

namespace sl {

namespace {

// A plain struct without a lock or atomics: GL calls, frameEnded() and take() have to stay on one
// thread.
GlCallCounts::Counts totals;
bool installed = false;

// Every call counted: its name, what it counts as, its parameters and their names.
#define COUNTED_CALLS(X) \
    X(glDrawArrays, draws, (GLenum a, GLint b, GLsizei c), (a, b, c)) \
    X(glDrawElementsInstanced, draws, (GLenum a, GLsizei b, GLenum c, const void* d, GLsizei e), (a, b, c, d, e)) \
    X(glDrawElements, draws, (GLenum a, GLsizei b, GLenum c, const void* d), (a, b, c, d)) \
    X(glClear, draws, (GLbitfield a), (a)) \
    X(glBlitFramebuffer, draws, (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield i, GLenum j), (a, b, c, d, e, f, g, h, i, j)) \
    X(glUseProgram, states, (GLuint a), (a)) \
    X(glBindTexture, states, (GLenum a, GLuint b), (a, b)) \
    X(glActiveTexture, states, (GLenum a), (a)) \
    X(glBindVertexArray, states, (GLuint a), (a)) \
    X(glBindBuffer, states, (GLenum a, GLuint b), (a, b)) \
    X(glBindFramebuffer, states, (GLenum a, GLuint b), (a, b)) \
    X(glEnable, states, (GLenum a), (a)) \
    X(glDisable, states, (GLenum a), (a)) \
    X(glDepthMask, states, (GLboolean a), (a)) \
    X(glDepthFunc, states, (GLenum a), (a)) \
    X(glBlendFunc, states, (GLenum a, GLenum b), (a, b)) \
    X(glViewport, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d)) \
    X(glScissor, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d)) \
    X(glPolygonOffset, states, (GLfloat a, GLfloat b), (a, b)) \
    X(glUniformMatrix4fv, uniforms, (GLint a, GLsizei b, GLboolean c, const GLfloat* d), (a, b, c, d)) \
    X(glUniform3f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d)) \
    X(glUniform4f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d, GLfloat e), (a, b, c, d, e)) \
    X(glUniform2f, uniforms, (GLint a, GLfloat b, GLfloat c), (a, b, c)) \
    X(glUniform1i, uniforms, (GLint a, GLint b), (a, b)) \
    X(glUniform1f, uniforms, (GLint a, GLfloat b), (a, b))

// For each function: the driver's own entry, and a stand-in in epoxy's pointer that
// counts and calls it.
#define COUNTED(name, kind, params, args)                             \
    decltype(epoxy_##name) real_##name = nullptr;                     \
    void EPOXY_CALLSPEC counted_##name params {                       \
        ++totals.kind;                                                \
        real_##name args;                                             \
    }
// For glClear this makes real_glClear and counted_glClear, which does ++totals.draws and then
// real_glClear(a). The body returns nothing, so only void functions fit the list.
COUNTED_CALLS(COUNTED)
#undef COUNTED

}  // namespace

void GlCallCounts::install() {
    if (installed) return;
    installed = true;
#define COUNTED(name, kind, params, args)                                                     \
    real_##name = reinterpret_cast<decltype(real_##name)>(SDL_GL_GetProcAddress(#name));      \
    if (real_##name) epoxy_##name = counted_##name;
// The address comes from SDL, not from epoxy's pointer: that one may still hold epoxy's resolver,
// which overwrites the pointer on its first call and would drop the counter. A function SDL has no
// address for keeps epoxy's pointer and goes uncounted.
COUNTED_CALLS(COUNTED)
#undef COUNTED
}

void GlCallCounts::frameEnded() { ++totals.frames; }

// Three frames of 40 draws each give frames 3 and draws 120; the counters stay installed, so the
// next take starts from 0.
GlCallCounts::Counts GlCallCounts::take() {
    const Counts out = totals;
    totals = {};
    return out;
}

}  // namespace sl

#endif
