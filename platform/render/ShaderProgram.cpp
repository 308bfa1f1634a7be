/*
 * Turns a named pair of shader sources into a linked GL program and sends uniform values to it.
 * The full text of both stages is put together first, because the cache key is taken from it: a
 * program the cache returns skips compiling and linking, and a freshly linked one is offered to
 * the cache. Failures travel back as zero, false or null, with the reason in the error string.
 * Building, setting and destroying all need the GL context current, and a value goes to whichever
 * program is current, so use() comes before set().
 */
#include "render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "render/ProgramBinaryCache.h"
#include "render/ShaderTable.h"

namespace sl {

namespace {

// The view points into the shader table and copies nothing. An unknown name gives an empty view,
// so the caller treats a source with an empty body as missing too.
std::string_view findSource(const std::string& file) {
    for (const ShaderSource& s : shaderSources())
        if (s.name == file) return s.body;
    return {};
}

// The whole text the driver compiles: the running GL's version line, the defines, the file.
bool sourceOf(const std::string& file, const std::string& defines, std::string& source, std::string& error) {
    const std::string_view body = findSource(file);
    if (body.empty()) {
        error = "no shader source " + file;
        return false;
    }
    // GLSL accepts only white space and comments before #version, so the defines must follow it.
    // With the define PLAIN on desktop the text begins "#version 330 core", then "#define PLAIN",
    // then the body.
    source = std::string(epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n") + defines + std::string(body);
    return true;
}

// Gives a shader the caller must delete, or 0 with the log, cut to the buffer's size, in error.
GLuint compile(GLenum stage, const std::string& file, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = file + ": " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
            std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, name + ".vert", vertexSource, error);
    if (!vertex) return 0;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, name + ".frag", fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion and frees it along with the program, so this
    // holds whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = name + " does not link: " + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::build(const std::string& name, std::string& error,
                                                   const std::vector<std::string>& defines,
                                                   ProgramBinaryCache* cache) {
    std::string lines;
    for (const std::string& d : defines) lines += "#define " + d + "\n";
    std::string vertexSource, fragmentSource;
    if (!sourceOf(name + ".vert", lines, vertexSource, error) || !sourceOf(name + ".frag", lines, fragmentSource, error))
        return nullptr;
    const std::uint64_t key = cache ? ProgramBinaryCache::keyOf(vertexSource, fragmentSource) : 0;
    // A zero from the cache falls through to an ordinary compile and link.
    if (const GLuint kept = cache ? cache->load(key) : 0) return std::unique_ptr<ShaderProgram>(new ShaderProgram(kept));
    const GLuint program = link(name, vertexSource, fragmentSource, error);
    if (!program) return nullptr;
    if (cache) cache->save(key, program);
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }
// GL gives -1 for a name that is not an active uniform and silently ignores values sent there, so
// a variant may lack a uniform that the caller sets.
int ShaderProgram::location(const char* uniform) const { return glGetUniformLocation(program_, uniform); }
// glm stores matrices by column, as GL expects, hence no transpose.
void ShaderProgram::set(const char* u, const glm::mat4& m) const { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(m)); }
void ShaderProgram::set(const char* u, const Vec3& v) const { glUniform3f(location(u), v.x, v.y, v.z); }
void ShaderProgram::set(const char* u, const glm::vec2& v) const { glUniform2f(location(u), v.x, v.y); }
// Samplers and int uniforms need this overload; a float uniform given an int is a GL error, so
// write 1.0f for those, not 1.
void ShaderProgram::set(const char* u, int i) const { glUniform1i(location(u), i); }
void ShaderProgram::set(const char* u, float f) const { glUniform1f(location(u), f); }

}  // namespace sl
