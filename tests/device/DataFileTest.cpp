/*
 * Checks that DataFile::replace swaps in the whole new content, leaves no part file behind, and
 * replaces a link instead of writing to its target. A missing parent folder makes it return false,
 * and the folder is not created.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TempDir.h"
#include "core/DataFile.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the entries directly in the folder, links included, so a leftover part file would show
// up.
size_t filesIn(const test::TempDir& dir) {
    return size_t(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
}

TEST(DataFileReplace, WritesTheWholeFileInPlaceOfWhatWasThereAndNeverThroughALink) {
    test::TempDir dir;
    const std::string file = dir.file("list");
    ASSERT_TRUE(DataFile::replace(file, "first\n"));
    // The explicit length keeps the NUL: 6 characters, the NUL and 6 more make 13. A plain literal
    // would end after "second".
    ASSERT_TRUE(DataFile::replace(file, std::string("second\0binary", 13)));
    EXPECT_EQ(readAll(file), std::string("second\0binary", 13));
    EXPECT_EQ(filesIn(dir), 1u) << "no part file left behind";

    // A link where the file goes is replaced, and what it pointed at stays as it was.
    std::ofstream(dir.file("elsewhere")) << "not ours";
    fs::create_symlink(dir.file("elsewhere"), dir.file("linked"));
    ASSERT_TRUE(DataFile::replace(dir.file("linked"), "ours"));
    EXPECT_FALSE(fs::is_symlink(dir.file("linked")));
    EXPECT_EQ(readAll(dir.file("linked")), "ours");
    EXPECT_EQ(readAll(dir.file("elsewhere")), "not ours");
    // So is a link where the part file would go.
    fs::create_symlink(dir.file("elsewhere"), file + "." + std::to_string(::getpid()) + ".part");
    ASSERT_TRUE(DataFile::replace(file, "third"));
    EXPECT_EQ(readAll(file), "third");
    EXPECT_EQ(readAll(dir.file("elsewhere")), "not ours");

    EXPECT_FALSE(DataFile::replace(dir.file("no-folder/list"), "x"));
    EXPECT_FALSE(fs::exists(dir.file("no-folder")));
}

}  // namespace
}  // namespace sl
