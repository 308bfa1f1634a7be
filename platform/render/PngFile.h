#pragma once
// A PNG written whole or not at all: encoded in memory, written to a temporary file
// beside the target, flushed to disk and closed, and only then renamed over it, so a
// full disk or a failed write leaves the target as it was. A target that exists and
// is not a regular file (a folder, a device, a FIFO) is refused.
#include <string>

namespace sl {

class PngFile {
public:
    // RGBA pixels, top row first. False with the reason.
    static bool write(const std::string& path, int width, int height, const unsigned char* rgba, std::string& error);
};

}  // namespace sl
