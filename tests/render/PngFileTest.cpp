// A PNG is written whole or not at all, and never over something that is not a file.
#include "render/PngFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace sl {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, so a listing of it shows exactly what a write left behind.
// The pictures are 2 by 2 pixels throughout.
class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds
        // the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "sl-png-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }
    bool write(const std::string& path, std::string& error) const {
        return PngFile::write(path, 2, 2, pixels_.data(), error);
    }
    // Whatever is in the folder besides these: a left-over temporary file.
    std::vector<std::string> othersThan(std::initializer_list<std::string> names) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (std::find(names.begin(), names.end(), entry.path().filename().string()) == names.end())
                others.push_back(entry.path().filename().string());
        return others;
    }

    fs::path dir_;
    // Four RGBA pixels, 2 * 2 * 4 = 16 bytes, all with alpha 255.
    std::vector<unsigned char> pixels_ = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PngFileTest, WritesANewFileAndReplacesAnOldOne) {
    // The second round truncates the picture from the first and puts plain text in its place, so a
    // successful load proves that the old contents were replaced.
    for (const bool existed : {false, true}) {
        const std::string path = file("shot.png");
        if (existed) std::ofstream(path) << "an older picture";
        std::string error;
        ASSERT_TRUE(write(path, error)) << error;
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file stores, which makes the 16
        // bytes read below valid and comparable with pixels_.
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(data, nullptr) << stbi_failure_reason();
        EXPECT_EQ(std::vector<unsigned char>(data, data + 16), pixels_);
        stbi_image_free(data);
        EXPECT_EQ(othersThan({"shot.png"}), std::vector<std::string>{}) << "no temporary file left";
    }
}

TEST_F(PngFileTest, RefusesWhatIsNotARegularFile) {
    fs::create_directories(file("folder"));
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    // Opening a fifo for writing normally waits for a reader, so a write that opened its target
    // before checking its type could hang here instead of failing.
    for (const std::string& path : {file("folder"), file("fifo"), std::string("/dev/full"), std::string("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(write(path, error)) << path;
        EXPECT_EQ(error, path + " is not a regular file");
    }
    EXPECT_TRUE(fs::is_directory(file("folder")));
    EXPECT_TRUE(fs::is_fifo(file("fifo")));
    EXPECT_EQ(othersThan({"folder", "fifo"}), std::vector<std::string>{});
}

TEST_F(PngFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
    const std::string path = file("shot.png");
    std::ofstream(path) << "an older picture";
    // No file may grow past a few bytes, as on a full disk.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards. Eight bytes
    // hold no more than the PNG signature, and with SIGXFSZ ignored the write that exceeds them
    // returns an error instead of ending the process.
    limited.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // The result is kept and checked only once the limit is lifted, since a failure report sent to
    // a file would be cut short by it too.
    std::string error;
    const bool written = write(path, error);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(error, "cannot write " + path);
    EXPECT_EQ(readBytes(path), "an older picture");
    EXPECT_EQ(othersThan({"shot.png"}), std::vector<std::string>{}) << "the temporary file is removed";
}

TEST_F(PngFileTest, AMissingFolderIsAnError) {
    const std::string path = file("no/such/folder/shot.png");
    std::string error;
    EXPECT_FALSE(write(path, error));
    // The message names the path the caller asked for, not a temporary one.
    EXPECT_EQ(error, "cannot write " + path);
}

}  // namespace
}  // namespace sl
