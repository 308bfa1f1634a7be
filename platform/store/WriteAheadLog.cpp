#include "store/WriteAheadLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace sl {
namespace {

constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;

std::uint32_t bigEndian(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// SQLite's log checksum: 32-bit words in the byte order the magic names, two sums
// carried from one block to the next.
struct Checksum {
    std::uint32_t s0 = 0, s1 = 0;
    bool bigEndianWords = true;

    void add(const unsigned char* bytes, size_t size) {
        for (size_t at = 0; at + 8 <= size; at += 8) {
            s0 += word(bytes + at) + s1;
            s1 += word(bytes + at + 4) + s0;
        }
    }
    std::uint32_t word(const unsigned char* bytes) const {
        if (bigEndianWords) return bigEndian(bytes);
        return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[0];
    }
    bool matches(const unsigned char* stored) const { return bigEndian(stored) == s0 && bigEndian(stored + 4) == s1; }
};

bool readAll(const std::string& path, std::vector<unsigned char>& bytes, bool& missing) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    missing = fd < 0 && errno == ENOENT;
    if (fd < 0) return missing;
    struct stat status {};
    bool read = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (read) bytes.resize(size_t(status.st_size));
    for (size_t at = 0; read && at < bytes.size();) {
        const ssize_t got = ::read(fd, bytes.data() + at, bytes.size() - at);
        if (got < 0 && errno == EINTR) continue;
        read = got > 0;
        if (read) at += size_t(got);
    }
    ::close(fd);
    return read;
}

}  // namespace

WriteAheadLog::Reading WriteAheadLog::read(const std::string& path) {
    Reading reading;
    std::vector<unsigned char> bytes;
    bool missing = false;
    if (!readAll(path, bytes, missing)) {
        reading.readable = false;
        return reading;
    }
    reading.size = bytes.size();
    if (bytes.size() <= kHeaderSize) return reading;  // no frame was ever written whole

    const unsigned char* header = bytes.data();
    const std::uint32_t magic = bigEndian(header);
    const std::uint32_t pageField = bigEndian(header + 8);
    const std::uint64_t pageSize = pageField == 1 ? 65536 : pageField;
    Checksum sum;
    sum.bigEndianWords = magic == kMagicBigEndian;
    sum.add(header, 24);
    const bool headerValid = (magic == kMagicLittleEndian || magic == kMagicBigEndian) && pageSize >= 512 &&
                             pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 && sum.matches(header + 24);
    if (!headerValid) {
        reading.leftOver = bytes.size() - kHeaderSize;  // recovery ignores the whole log
        return reading;
    }
    const std::uint32_t salt1 = bigEndian(header + 16), salt2 = bigEndian(header + 20);
    const std::uint64_t frameSize = kFrameHeaderSize + pageSize;
    std::uint64_t at = kHeaderSize;
    reading.replayed = kHeaderSize;
    // The frames recovery takes: matching salts and a chain of checksums.
    for (; at + frameSize <= bytes.size(); at += frameSize) {
        const unsigned char* frame = bytes.data() + at;
        if (bigEndian(frame + 8) != salt1 || bigEndian(frame + 12) != salt2) break;
        Checksum next = sum;
        next.add(frame, 8);
        next.add(frame + kFrameHeaderSize, size_t(pageSize));
        if (!next.matches(frame + 16)) break;
        sum = next;
        if (bigEndian(frame + 4) != 0) reading.replayed = at + frameSize;  // a commit
    }
    // Past them: nothing, or what a write still under way leaves (the end of its
    // frames, no commit yet) is no damage, as are whole frames from before a restart
    // of the log (an older salt: each restart adds one to it). A whole frame that fails
    // otherwise is damage; recovery drops it and everything after it.
    std::uint64_t next = at;
    for (; next + frameSize <= bytes.size(); next += frameSize) {
        const std::uint32_t older = salt1 - bigEndian(bytes.data() + next + 8);
        if (older == 0 || older >= 0x80000000u) break;
    }
    const bool damaged = next + frameSize <= bytes.size();
    reading.leftOver = damaged ? bytes.size() - reading.replayed : 0;
    return reading;
}

}  // namespace sl
