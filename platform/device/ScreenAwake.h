#pragma once
// Keeps the screen from dimming and locking while the player drives without touching
// it (a gamepad, tilt, a long straight): SDL's screen saver switch on the desktop and
// on phones, a screen wake lock in the browser (asked again when the page comes back
// into sight, since the browser drops it on hiding; refused or missing: nothing).
namespace sl {

class ScreenAwake {
public:
    static void keep(bool on);
    static bool kept();
};

}  // namespace sl
