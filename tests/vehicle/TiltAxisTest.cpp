// Tilt steers from the accelerometer axis that is left and right in the picture, for
// each way SDL can say the display is turned. The readings are what a phone's sensor
// gives (in its own upright axes, pointing away from the ground) when the player holds
// it facing them in that turn, level or turned 30 degrees to one side.
#include <gtest/gtest.h>

#include <SDL2/SDL_video.h>

#include "vehicle/TiltAxis.h"

namespace {

using sl::DisplayTurn;
using sl::TiltAxis;

// 9.8 m/s² split by 30 degrees.
constexpr float along = 8.49f, across = 4.9f;

struct Hold {
    const char* name;
    int sdlOrientation;
    float levelX, levelY;  // held level
    float rightX, rightY;  // its right edge turned down, as a wheel turned right
    float leftX, leftY;    // its left edge turned down
};

const Hold holds[] = {
    // Upright: the device's top is up, its right (+x) is the picture's right.
    {"portrait", SDL_ORIENTATION_PORTRAIT, 0, 9.8f, -across, along, across, along},
    // Turned with the device's right edge up: its top (+y) points to the picture's left.
    {"landscape", SDL_ORIENTATION_LANDSCAPE, 9.8f, 0, along, across, along, -across},
    // Turned the other way, the left edge up: its top points to the picture's right.
    {"landscape flipped", SDL_ORIENTATION_LANDSCAPE_FLIPPED, -9.8f, 0, -along, -across, -along, across},
    {"portrait flipped", SDL_ORIENTATION_PORTRAIT_FLIPPED, 0, -9.8f, across, -along, -across, -along},
    // A display that cannot tell is taken as landscape, the game's only way.
    {"unknown", SDL_ORIENTATION_UNKNOWN, 9.8f, 0, along, across, along, -across},
};

TEST(TiltAxis, SteersFromThePicturesLeftRightAxisInEveryTurnOfTheDisplay) {
    for (const Hold& h : holds) {
        const DisplayTurn turn = TiltAxis::fromSdl(h.sdlOrientation);
        // Held level, gravity along the picture's up does not steer at all.
        EXPECT_NEAR(TiltAxis::towardsRight(turn, h.levelX, h.levelY), 0, 1e-5) << h.name;
        EXPECT_NEAR(TiltAxis::towardsRight(turn, h.rightX, h.rightY), across, 1e-5) << h.name << ", turned right";
        EXPECT_NEAR(TiltAxis::towardsRight(turn, h.leftX, h.leftY), -across, 1e-5) << h.name << ", turned left";
    }
}

TEST(TiltAxis, NamesSdlsOrientationsAndCallsAnythingElseUnknown) {
    EXPECT_EQ(TiltAxis::fromSdl(SDL_ORIENTATION_PORTRAIT), DisplayTurn::Portrait);
    EXPECT_EQ(TiltAxis::fromSdl(SDL_ORIENTATION_LANDSCAPE), DisplayTurn::Landscape);
    EXPECT_EQ(TiltAxis::fromSdl(SDL_ORIENTATION_LANDSCAPE_FLIPPED), DisplayTurn::LandscapeFlipped);
    EXPECT_EQ(TiltAxis::fromSdl(SDL_ORIENTATION_PORTRAIT_FLIPPED), DisplayTurn::PortraitFlipped);
    EXPECT_EQ(TiltAxis::fromSdl(SDL_ORIENTATION_UNKNOWN), DisplayTurn::Unknown);
    EXPECT_EQ(TiltAxis::fromSdl(42), DisplayTurn::Unknown);
    EXPECT_EQ(TiltAxis::fromSdl(-1), DisplayTurn::Unknown);
}

}  // namespace
