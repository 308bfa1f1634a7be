#include "render/ProgramBinaryCache.h"

#include <epoxy/gl.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/DataFile.h"

namespace sl {

namespace {

#ifndef __EMSCRIPTEN__
constexpr char kMagic[4] = {'S', 'L', 'P', 'B'};
// A program's binary is tens of kilobytes; anything far larger is not one of ours.
constexpr std::size_t kMostBytes = 4u << 20;

// The file's header, then the driver's bytes.
struct Header {
    char magic[4];
    std::uint32_t format;
    std::uint32_t length;
    std::uint32_t reserved;
    std::uint64_t key;       // whose program: a file under another name is not read
    std::uint64_t checksum;  // of the driver's bytes
};
#endif

// FNV-1a: stable across builds and runs, which std::hash is not promised to be.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::uint64_t fnv1a(const std::string& text, std::uint64_t hash) {
    // The length too, so that two texts never run into each other.
    const std::uint64_t size = text.size();
    return fnv1a(text.data(), text.size(), fnv1a(&size, sizeof size, hash));
}

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// The binary formats the driver takes; none in WebGL.
std::vector<GLint> binaryFormats() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    GLint count = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
    std::vector<GLint> formats(std::size_t(std::max(count, 0)));
    if (!formats.empty()) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
    return formats;
#endif
}

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::string folder) : formats_(binaryFormats()) {
    if (!formats_.empty()) folder_ = std::move(folder);
}

// A software rasteriser's binaries follow the cores it may use (Mesa refuses a
// binary made with another count): each count keeps files of its own, rather than
// one start linking again and writing over what the other start made.
std::uint64_t usableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::uint64_t(CPU_COUNT(&set));
#endif
    return 0;
}

std::uint64_t ProgramBinaryCache::keyOf(const std::string& vertexSource, const std::string& fragmentSource) {
    const std::uint64_t cores = usableCores();
    std::uint64_t key = fnv1a(&cores, sizeof cores);
    key = fnv1a(glString(GL_VENDOR), key);
    key = fnv1a(glString(GL_RENDERER), key);
    key = fnv1a(glString(GL_VERSION), key);
    key = fnv1a(vertexSource, key);
    return fnv1a(fragmentSource, key);
}

std::string ProgramBinaryCache::fileOf(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return folder_ + "/" + name;
}

unsigned ProgramBinaryCache::load(std::uint64_t key) {
#ifdef __EMSCRIPTEN__
    (void)key;
    return 0;
#else
    if (!enabled()) return 0;
    std::string bytes, reason;
    if (!DataFile::read(fileOf(key), bytes, reason, kMostBytes) || bytes.size() < sizeof(Header)) return 0;
    Header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const char* body = bytes.data() + sizeof header;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key ||
        header.length != bytes.size() - sizeof header || header.checksum != fnv1a(body, header.length))
        return 0;
    // A format the driver does not list is an error in GL, not a refusal.
    if (std::find(formats_.begin(), formats_.end(), GLint(header.format)) == formats_.end()) return 0;
    const GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, body, GLsizei(header.length));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    ++loaded_;
    return program;
#endif
}

void ProgramBinaryCache::save(std::uint64_t key, unsigned program) {
#ifdef __EMSCRIPTEN__
    (void)key;
    (void)program;
#else
    if (!enabled()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || std::size_t(length) > kMostBytes) return;
    std::vector<char> file(sizeof(Header) + std::size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, file.data() + sizeof(Header));
    if (written <= 0) return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = format;
    header.length = std::uint32_t(written);
    header.key = key;
    header.checksum = fnv1a(file.data() + sizeof(Header), std::size_t(written));
    std::memcpy(file.data(), &header, sizeof header);
    if (DataFile::replace(fileOf(key), std::string_view(file.data(), sizeof(Header) + std::size_t(written)))) ++saved_;
#endif
}

}  // namespace sl
