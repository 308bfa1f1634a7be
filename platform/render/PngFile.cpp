/*
 * Each step of a save runs only if the one before it succeeded, and the target's name is touched
 * only by the closing rename. The helpers signal failure by an empty vector, -1 or false, and the
 * caller turns each into one general message.
 */
#include "render/PngFile.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace sl {
namespace {

std::vector<unsigned char> encode(int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> bytes;
    const auto append = [](void* into, void* data, int size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        static_cast<std::vector<unsigned char>*>(into)->insert(static_cast<std::vector<unsigned char>*>(into)->end(),
                                                               begin, begin + size);
    };
    // Rows are packed without padding, so the stride is width * 4. A failed encode leaves the
    // vector empty, which write() reads as failure.
    if (!stbi_write_png_to_func(append, &bytes, width, height, 4, rgba, width * 4)) bytes.clear();
    return bytes;
}

// A new file beside path, open for writing; -1 when none can be made.
int createBeside(const std::string& path, std::string& made) {
    // The process id separates processes and the atomic counter separates calls within one. O_EXCL
    // turns a leftover name into EEXIST, which moves on to the next number: "a.png.tmp-70-0", then
    // "a.png.tmp-70-1".
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes) {
    // A write may take only part: if 4 of 10 bytes go, the next call starts at offset 4 with 6
    // left. An interrupted call is repeated.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool PngFile::write(const std::string& path, int width, int height, const unsigned char* rgba, std::string& error) {
    struct stat found {};
    if (::stat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    error = "cannot write " + path;
    const std::vector<unsigned char> bytes = encode(width, height, rgba);
    if (bytes.empty()) return false;
    std::string temporary;
    const int fd = createBeside(path, temporary);
    if (fd < 0) return false;
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Closed even after a failed write, so the descriptor is not leaked.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    error.clear();
    return true;
}

}  // namespace sl
