#pragma once
// Which of the accelerometer's axes is left and right for the player. SDL reports the
// sensor in the device's own axes, those of a phone held upright (+x to its right, +y
// to its top, +z out of the screen), and they do not turn with the picture; a reading
// at rest points away from the ground (a phone lying face up reads +9.8 on z). So
// with the picture turned a quarter to landscape the sideways axis is y, and its sign
// depends on which way the phone was turned.
namespace sl {

// How the picture is turned on the device, as SDL_GetDisplayOrientation tells it
// (relative to a phone held upright).
enum class DisplayTurn { Portrait, Landscape, LandscapeFlipped, PortraitFlipped, Unknown };

class TiltAxis {
public:
    // SDL's SDL_DisplayOrientation value as a turn; anything else is Unknown.
    static DisplayTurn fromSdl(int orientation);
    // The reading's sideways part in the picture, in the reading's own units:
    // positive while the picture's right edge is lower than its left (tilted to steer
    // right). An unknown turn is taken as landscape, the only way the game shows.
    static float towardsRight(DisplayTurn turn, float x, float y);
};

}  // namespace sl
