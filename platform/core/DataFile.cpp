/*
 * Loads a whole file into a string under a size cap, replaces a file by way of a temporary
 * neighbour, and filters names that come from data. A read passes through a series of checks: the
 * type by path, the open, then the type and size of what was opened. Only then does readAll() run,
 * and it applies the cap again to the bytes that really arrive, since a file can grow meanwhile.
 */
#include "DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace sl {
namespace {

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Whole megabytes are shortened and other sizes given exactly: 16777216 gives "16 MB", 1500000
// gives "1500000 bytes".
std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool readAll(int fd, std::size_t expected, std::size_t maxBytes, std::string& bytes, std::string& reason) {
    bytes.clear();
    bytes.resize(expected + 1);  // one more, to see a file that grew since fstat
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (bytes.size() > maxBytes) {
                reason = "larger than " + sizeText(maxBytes);
                return false;
            }
            // One byte past the cap tells a file of exactly maxBytes from a longer one. With a cap
            // of 10 and 4 bytes expected, the buffer grows 5, 10, 11, and filling all 11 is a
            // refusal.
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        have += std::size_t(got);
    }
    if (have > maxBytes) {
        reason = "larger than " + sizeText(maxBytes);
        return false;
    }
    bytes.resize(have);
    return true;
}

}  // namespace

bool DataFile::replace(const std::string& path, std::string_view bytes) {
    // The process id keeps two running games from sharing a part file; staying in the same folder
    // matters because rename() cannot cross file systems.
    const std::string part = path + "." + std::to_string(::getpid()) + ".part";
    std::remove(part.c_str());  // a link there is removed, not followed
    // The x makes the open fail if something has taken the name since the removal.
    std::FILE* file = std::fopen(part.c_str(), "wbx");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose() is tested first so that the file is closed even after a short write, and because
    // buffered bytes may be written out, and fail, only there.
    if (std::fclose(file) == 0 && written && std::rename(part.c_str(), path.c_str()) == 0) return true;
    std::remove(part.c_str());
    return false;
}

bool DataFile::read(const std::string& path, std::string& bytes, std::string& reason, std::size_t maxBytes) {
    try {
        // A device is never opened: opening one may already do something.
        struct stat info {};
        // A failed stat() falls through, leaving the open below to give the reason.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            reason = kindOf(info.st_mode) + ", not a file";
            return false;
        }
        // Without O_NONBLOCK, opening a FIFO waits for a writer, possibly forever.
        const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (file.fd() < 0) {
            reason = errno == ENOENT ? "no such file" : std::string("cannot be opened: ") + std::strerror(errno);
            return false;
        }
        // Checked again on what was opened: the path may have changed in between.
        if (::fstat(file.fd(), &info) != 0) {
            reason = std::string("cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            reason = kindOf(info.st_mode) + ", not a file";
            return false;
        }
        // Keeps the first buffer in readAll() within maxBytes + 1; a file of exactly maxBytes
        // passes.
        if (info.st_size < 0 || std::size_t(info.st_size) > maxBytes) {
            reason = "larger than " + sizeText(maxBytes);
            return false;
        }
        return readAll(file.fd(), std::size_t(info.st_size), maxBytes, bytes, reason);
    } catch (const std::exception& e) {  // no memory for the text
        reason = std::string("cannot be read: ") + e.what();
        return false;
    }
}

bool DataFile::isSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    // The set has no dot, so ".." cannot climb out of the folder, and "a.json" is refused too;
    // "ui/door_2" passes.
    if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-/") != std::string::npos)
        return false;
    return name.find("//") == std::string::npos;
}

}  // namespace sl
