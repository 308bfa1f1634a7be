#pragma once
// Reads a data file the game takes at run time (a scene, a piece, the build list, the
// settings, a material, the UI font). Anyone can put anything at those paths, so the
// path must name a regular file (a directory, FIFO or device is refused before a byte
// is read, and a FIFO never blocks), the file is at most a cap in size, and nothing is
// thrown: a failure is a short reason that the caller puts after the file's name.
#include <cstddef>
#include <string>
#include <string_view>

namespace sl {

class DataFile {
public:
    // The largest scene is about 1.5 MB; ten times that is still a data file.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // The whole file in `bytes`, or false and why in `reason` ("no such file",
    // "a directory, not a file", "larger than 16 MB", ...).
    static bool read(const std::string& path, std::string& bytes, std::string& reason,
                     std::size_t maxBytes = kMaxBytes);

    // Writes `bytes` as the whole of the file at path: first under a name of its own
    // (never through anything already there), then renamed into place, so that a
    // reader, another game running at once included, never sees half a file. False
    // when it could not; nothing is left behind then.
    static bool replace(const std::string& path, std::string_view bytes);

    // Whether a name given by data stays inside the asset folder it is looked up in:
    // letters, digits, '_', '-', and '/' between parts.
    static bool isSafeName(const std::string& name);
};

}  // namespace sl
