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

GlCallCounts::Counts totals;
bool installed = false;

// For each function: the driver's own entry, and a stand-in in epoxy's pointer that
// counts and calls it.
#define COUNTED(name, kind, params, args)                             \
    decltype(epoxy_##name) real_##name = nullptr;                     \
    void EPOXY_CALLSPEC counted_##name params {                       \
        ++totals.kind;                                                \
        real_##name args;                                             \
    }
COUNTED(glDrawArrays, draws, (GLenum a, GLint b, GLsizei c), (a, b, c))
COUNTED(glDrawElementsInstanced, draws, (GLenum a, GLsizei b, GLenum c, const void* d, GLsizei e), (a, b, c, d, e))
COUNTED(glDrawElements, draws, (GLenum a, GLsizei b, GLenum c, const void* d), (a, b, c, d))
COUNTED(glClear, draws, (GLbitfield a), (a))
COUNTED(glBlitFramebuffer, draws, (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield i, GLenum j), (a, b, c, d, e, f, g, h, i, j))
COUNTED(glUseProgram, states, (GLuint a), (a))
COUNTED(glBindTexture, states, (GLenum a, GLuint b), (a, b))
COUNTED(glActiveTexture, states, (GLenum a), (a))
COUNTED(glBindVertexArray, states, (GLuint a), (a))
COUNTED(glBindBuffer, states, (GLenum a, GLuint b), (a, b))
COUNTED(glBindFramebuffer, states, (GLenum a, GLuint b), (a, b))
COUNTED(glEnable, states, (GLenum a), (a))
COUNTED(glDisable, states, (GLenum a), (a))
COUNTED(glDepthMask, states, (GLboolean a), (a))
COUNTED(glDepthFunc, states, (GLenum a), (a))
COUNTED(glBlendFunc, states, (GLenum a, GLenum b), (a, b))
COUNTED(glViewport, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
COUNTED(glScissor, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
COUNTED(glPolygonOffset, states, (GLfloat a, GLfloat b), (a, b))
COUNTED(glUniformMatrix4fv, uniforms, (GLint a, GLsizei b, GLboolean c, const GLfloat* d), (a, b, c, d))
COUNTED(glUniform3f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d))
COUNTED(glUniform4f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d, GLfloat e), (a, b, c, d, e))
COUNTED(glUniform2f, uniforms, (GLint a, GLfloat b, GLfloat c), (a, b, c))
COUNTED(glUniform1i, uniforms, (GLint a, GLint b), (a, b))
COUNTED(glUniform1f, uniforms, (GLint a, GLfloat b), (a, b))
#undef COUNTED

}  // namespace

void GlCallCounts::install() {
    if (installed) return;
    installed = true;
#define COUNTED(name, kind, params, args)                                                     \
    real_##name = reinterpret_cast<decltype(real_##name)>(SDL_GL_GetProcAddress(#name));      \
    if (real_##name) epoxy_##name = counted_##name;
COUNTED(glDrawArrays, draws, (GLenum a, GLint b, GLsizei c), (a, b, c))
COUNTED(glDrawElementsInstanced, draws, (GLenum a, GLsizei b, GLenum c, const void* d, GLsizei e), (a, b, c, d, e))
COUNTED(glDrawElements, draws, (GLenum a, GLsizei b, GLenum c, const void* d), (a, b, c, d))
COUNTED(glClear, draws, (GLbitfield a), (a))
COUNTED(glBlitFramebuffer, draws, (GLint a, GLint b, GLint c, GLint d, GLint e, GLint f, GLint g, GLint h, GLbitfield i, GLenum j), (a, b, c, d, e, f, g, h, i, j))
COUNTED(glUseProgram, states, (GLuint a), (a))
COUNTED(glBindTexture, states, (GLenum a, GLuint b), (a, b))
COUNTED(glActiveTexture, states, (GLenum a), (a))
COUNTED(glBindVertexArray, states, (GLuint a), (a))
COUNTED(glBindBuffer, states, (GLenum a, GLuint b), (a, b))
COUNTED(glBindFramebuffer, states, (GLenum a, GLuint b), (a, b))
COUNTED(glEnable, states, (GLenum a), (a))
COUNTED(glDisable, states, (GLenum a), (a))
COUNTED(glDepthMask, states, (GLboolean a), (a))
COUNTED(glDepthFunc, states, (GLenum a), (a))
COUNTED(glBlendFunc, states, (GLenum a, GLenum b), (a, b))
COUNTED(glViewport, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
COUNTED(glScissor, states, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))
COUNTED(glPolygonOffset, states, (GLfloat a, GLfloat b), (a, b))
COUNTED(glUniformMatrix4fv, uniforms, (GLint a, GLsizei b, GLboolean c, const GLfloat* d), (a, b, c, d))
COUNTED(glUniform3f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d))
COUNTED(glUniform4f, uniforms, (GLint a, GLfloat b, GLfloat c, GLfloat d, GLfloat e), (a, b, c, d, e))
COUNTED(glUniform2f, uniforms, (GLint a, GLfloat b, GLfloat c), (a, b, c))
COUNTED(glUniform1i, uniforms, (GLint a, GLint b), (a, b))
COUNTED(glUniform1f, uniforms, (GLint a, GLfloat b), (a, b))
#undef COUNTED
}

void GlCallCounts::frameEnded() { ++totals.frames; }

GlCallCounts::Counts GlCallCounts::take() {
    const Counts out = totals;
    totals = {};
    return out;
}

}  // namespace sl

#endif
