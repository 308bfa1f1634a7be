// The same frames drawn by the game on desktop GL and on OpenGL ES 3.0 (the phone's
// GL) must look the same, pixel by pixel within a few levels per channel: the menu
// (sprites and texts) and level 1 with the shadow map (lit, textured, fogged meshes).
// Frames under the console last a fixed time, so both runs reach the same state.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleSession.h"
#include "XvfbDisplay.h"

namespace {

struct Shot {
    const char* name;
    std::vector<const char*> lines;  // run before the screenshot, after the shots above
};

const Shot shots[] = {
    {"menu", {"frames 300"}},
    {"level", {"set store OpenedLevel 1", "set scene GamePlay", "frames 1", "call LevelLoading.SkipButtonCamAnim",
               "frames 150", "set Light.shadows \"map\"", "frames 1"}},
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Image load(const std::string& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << path << " does not read: " << stbi_failure_reason();
        return image;
    }
    image.rgb.assign(data, data + size_t(image.width) * size_t(image.height) * 3);
    stbi_image_free(data);
    return image;
}

// Every shot in a fresh game, drawn on desktop GL or (with --gles) on GLES 3.0.
std::vector<Image> playAndShoot(const std::vector<std::string>& args) {
    ConsoleSession game(args, ConsoleSession::Display::Window);
    std::vector<Image> images;
    for (const Shot& shot : shots) {
        for (const char* line : shot.lines) game.ok(line);
        const std::string path = game.dataDir() + "/" + shot.name + ".png";
        game.ok("screenshot " + path);
        images.push_back(load(path));
    }
    return images;
}

TEST(GlesPicture, DesktopGlAndGles30DrawTheSameFrames) {
    if (!sl::test::XvfbDisplay::installed()) GTEST_SKIP() << "Xvfb is not installed";
    sl::test::XvfbDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    const std::vector<Image> gl = playAndShoot({}), es = playAndShoot({"--gles"});
    ASSERT_EQ(gl.size(), es.size());
    for (size_t i = 0; i < gl.size(); ++i) {
        ASSERT_EQ(gl[i].width, es[i].width);
        ASSERT_EQ(gl[i].height, es[i].height);
        ASSERT_EQ(gl[i].rgb.size(), es[i].rgb.size());
        int most = 0;
        size_t differing = 0;
        for (size_t k = 0; k < gl[i].rgb.size(); ++k) {
            const int d = std::abs(int(gl[i].rgb[k]) - int(es[i].rgb[k]));
            most = std::max(most, d);
            differing += d > 0;
        }
        RecordProperty(std::string(shots[i].name) + "-max-difference", most);
        std::printf("%s: at most %d/255 apart, %zu of %zu channel values differ\n", shots[i].name, most, differing,
                    gl[i].rgb.size());
        EXPECT_LE(most, 3) << shots[i].name;
    }
}

}  // namespace
