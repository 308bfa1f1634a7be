#pragma once
// A private folder under the system's temp dir where a harness writes its input as a
// file, since the readers it drives take file names. Removed when the process ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace sl::fuzz {

class FuzzScratch {
public:
    explicit FuzzScratch(const std::string& prefix);
    ~FuzzScratch();
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    // Replaces `name` in the folder with the bytes; returns its full path.
    std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const;

private:
    std::filesystem::path dir_;
};

}  // namespace sl::fuzz
