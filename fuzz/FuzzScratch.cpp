/*
 * Creates a uniquely named folder, writes inputs into it and deletes the whole tree with the
 * object. Failing to create the folder or write a file throws std::runtime_error, so a harness
 * does not go on with a missing or partial input.
 */
#include "FuzzScratch.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace sl::fuzz {

FuzzScratch::FuzzScratch(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a scratch folder from " + pattern);
    dir_ = buffer.data();
}

FuzzScratch::~FuzzScratch() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string FuzzScratch::write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::filesystem::path file = dir_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a late write error still reaches the check below.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

}  // namespace sl::fuzz
