/*
 * Creates a uniquely named folder when a test's object is built and deletes the tree when it goes,
 * with static helpers that read and write whole files as raw bytes.
 */
#include "TestFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sl::test {

namespace fs = std::filesystem;

TestFolder::TestFolder() {
    std::string pattern = (fs::temp_directory_path() / "sl-store-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test folder in " + pattern);
    path_ = pattern;
    // Traversable by everyone, so a test can look at it as an unprivileged user.
    chmod(path_.c_str(), 0755);
}

TestFolder::~TestFolder() {
    std::error_code error;
    // The iterator enters a folder only on its next step, so the owner's rights are back before it
    // is read and before remove_all empties it.
    for (const auto& entry : fs::recursive_directory_iterator(path_, error))
        if (entry.is_directory(error)) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(path_, error);
}

std::string TestFolder::readFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TestFolder::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace sl::test
