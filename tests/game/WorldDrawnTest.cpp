// A level in its window is a world, not roads in an empty sky: partway along one course
// of each look, the picture is mostly things drawn, and what is left of the camera's
// sky gradient is under a third of it. The test brings its own Xvfb and skips only when
// Xvfb is absent.
#include <gtest/gtest.h>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Autopilot.h"
#include "ConsoleSession.h"
#include "LevelSession.h"
#include "XvfbSuite.h"

namespace {

// The camera's default sky (top and bottom of the picture), which the level's cameras keep.
constexpr float kSkyTop[3] = {0.33f, 0.55f, 0.85f};
constexpr float kSkyBottom[3] = {0.78f, 0.86f, 0.95f};
constexpr int kTolerance = 10;  // of 255, per channel: the gradient's dithering and rounding
// Roads and rails alone in the sky leave 31 to 38% of these pictures sky; with the
// world around them 12 to 20% is.
constexpr double kMostSky = 0.25;

// The share of pixels that are the sky gradient's colour for their row.
double skyShare(const std::string& png) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    if (!data) return 1.0;
    long sky = 0;
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);  // 0 at the top row
        int expected[3];
        for (int c = 0; c < 3; ++c) expected[c] = int(std::lround(255 * (kSkyTop[c] + (kSkyBottom[c] - kSkyTop[c]) * t)));
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + 3 * (size_t(y) * w + x);
            bool same = true;
            for (int c = 0; c < 3; ++c) same = same && std::abs(int(p[c]) - expected[c]) <= kTolerance;
            sky += same;
        }
    }
    stbi_image_free(data);
    return double(sky) / (double(w) * h);
}

class WorldDrawnTest : public sl::test::XvfbSuite<WorldDrawnTest, ::testing::TestWithParam<int>> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        XvfbSuite::SetUpTestSuite();
    }
    void SetUp() override { displayReady("the level picture test needs it"); }
};

// A level of each road surface, hence of each look: 2 dirt, 3 cobbles, 4 asphalt, 8 gravel.
TEST_P(WorldDrawnTest, APictureOfTheLevelIsMostlyWorldNotSky) {
    const int level = GetParam();
    const CentreLine line = loadCentreLines(STUNTLINE_CENTRE_LINES).at(size_t(level - 1));
    // A quarter of the pixels, the same shape: the share of sky does not change with them.
    ConsoleSession game({"--size", "640x360"}, ConsoleSession::Display::Window);
    loadLevel(game, level);
    if (game.ok("get buttons").find("/Canvas/SkipButton") != std::string::npos) game.ok("press /Canvas/SkipButton");
    game.ok("frames 5");
    Autopilot(game, line).driveToFinish(0.3 * advisedSeconds(line));
    const std::string file =
        (std::filesystem::temp_directory_path() / ("world-drawn-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_EQ(game.ok("screenshot " + file), "ok");
    const double share = skyShare(file);
    std::filesystem::remove(file);
    RecordProperty("skyShare", std::to_string(share));
    EXPECT_LT(share, kMostSky) << "level " << level << ": " << share * 100 << "% of the picture is empty sky";
}

INSTANTIATE_TEST_SUITE_P(OneLevelOfEachLook, WorldDrawnTest, ::testing::Values(2, 3, 4, 8));

}  // namespace
