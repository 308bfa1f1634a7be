#pragma once
// Linked GL programs kept on disk between runs (glProgramBinary), so that a later
// start links none of its shaders from source. Compiling GLSL is slow and, on Mesa,
// builds the compiler's table of built-in functions (about 6 MB of heap, kept while
// the context lives); a program read back needs neither.
//
// Each program is one file in the folder, named by a hash of everything its binary
// depends on: the driver's vendor, renderer and version strings, the number of cores
// the game may use (a software rasteriser's binaries depend on it) and the full
// source of both stages. A file is checked (magic, whose program, length, checksum, a format the
// driver lists) before the driver sees it, and a
// binary the driver refuses (another driver build) is linked from source again and
// written over. Writes go to a file of their own and are renamed into place, so games
// running at once never read half a file. A cache that cannot read or write is only
// slower: nothing is logged, nothing fails.
//
//   ProgramBinaryCache cache(Paths::cacheDir() + "/shaders");
//   GLuint program = cache.load(key);          // 0 when not there
//   ... link it from source ...; cache.save(key, program);
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

class ProgramBinaryCache {
public:
    // An empty folder, or a driver without binary formats, keeps nothing.
    explicit ProgramBinaryCache(std::string folder);

    // What a program's binary depends on: the context's driver, the cores and the sources.
    static std::uint64_t keyOf(const std::string& vertexSource, const std::string& fragmentSource);

    // A linked program read back, or 0 when there is none the driver takes.
    unsigned load(std::uint64_t key);
    // Keeps the linked program's binary for the next run.
    void save(std::uint64_t key, unsigned program);

    bool enabled() const { return !folder_.empty(); }
    // Programs read back and binaries written by this cache, for tests.
    int loaded() const { return loaded_; }
    int saved() const { return saved_; }
    std::string fileOf(std::uint64_t key) const;

private:
    std::vector<int> formats_;  // the driver's binary formats
    std::string folder_;
    int loaded_ = 0, saved_ = 0;
};

}  // namespace sl
