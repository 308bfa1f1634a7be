#pragma once
// The driver's inputs, gathered from every source that can drive: the console's
// `drive` (it holds until the next one), the keyboard, a gamepad and the on-screen
// controls. Each source keeps its own values; an axis reads the first source that is
// pushing it, in the order keys, console, gamepad, screen — so a held key or a
// console command overrides the others while it lasts. Throttle and steer run −1..1
// (steer: + is right), brake 0..1; whatever is written is clamped to that. The values
// are the current engine's. Only while there is an engine.
#include <array>

namespace sl {

enum class DriveSource { Keys, Console, Gamepad, Screen };

struct DriveValues {
    float throttle = 0;
    float steer = 0;
    float brake = 0;
    bool operator==(const DriveValues&) const = default;
};

class DriveInput {
public:
    static void set(DriveSource source, DriveValues values);
    static DriveValues get(DriveSource source);

    static float throttle();
    static float steer();
    static float brake();
    static DriveValues combined();

    // All sources back to rest (scene tests, a new run).
    static void reset();

private:
    static std::array<DriveValues, 4>& sources();
};

}  // namespace sl
