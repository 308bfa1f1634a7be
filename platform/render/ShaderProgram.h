#pragma once
// A linked GL program from two of the renderer's shader sources ("lit" → lit.vert
// and lit.frag), with the version line of the running GL prepended and then the
// given defines ({"PLAIN"} → "#define PLAIN"), which pick a variant of the source.
// With a cache, a program linked in an earlier run is read back instead.
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"

namespace sl {

class ProgramBinaryCache;

class ShaderProgram {
public:
    // Null, with the compiler's log in error, when a source does not build.
    static std::unique_ptr<ShaderProgram> build(const std::string& name, std::string& error,
                                                const std::vector<std::string>& defines = {},
                                                ProgramBinaryCache* cache = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void use() const;
    void set(const char* uniform, const glm::mat4& m) const;
    void set(const char* uniform, const Vec3& v) const;
    void set(const char* uniform, const glm::vec2& v) const;
    void set(const char* uniform, int i) const;
    void set(const char* uniform, float f) const;

private:
    explicit ShaderProgram(unsigned program) : program_(program) {}
    int location(const char* uniform) const;

    unsigned program_;
};

}  // namespace sl
