#pragma once
// Reads a SQLite write-ahead log as recovery will, to tell whether recovery takes in
// everything it holds. Recovery stops at the first frame whose checksum or salt does
// not match and drops every frame after the last commit before it: a damaged frame
// looks just like a torn write, so the steps it and its followers held are lost
// without a word. A log that ends in a write still under way (a killed process: its
// last frames whole, or the very last cut short, and no commit) is no damage; a whole
// frame that fails is, and so is a damaged header before frames.
#include <cstdint>
#include <string>

namespace sl {

class WriteAheadLog {
public:
    struct Reading {
        std::uint64_t size = 0;      // bytes in the file; 0 when there is none
        std::uint64_t replayed = 0;  // bytes recovery takes in: the header and the committed frames
        bool readable = true;        // false when the file could not be read at all
        // Everything saved in the log reaches the database: nothing past the committed
        // frames but an unfinished commit or frames an earlier restart left behind.
        bool fullyReplayed() const { return readable && (size <= kHeaderSize || leftOver == 0); }
        std::uint64_t leftOver = 0;  // when damaged: the bytes past what recovery takes in
    };

    static Reading read(const std::string& path);

    static constexpr std::uint64_t kHeaderSize = 32;
    static constexpr std::uint64_t kFrameHeaderSize = 24;
};

}  // namespace sl
