#pragma once
// The window's keyboard, gamepad, mouse and accelerometer as driving input:
//   keys     arrows or WASD: up/W throttle, down/S brake and reverse, left/A and
//            right/D steer; space brakes
//   gamepad  left stick steers, right trigger throttles, left trigger brakes and
//            reverses, A brakes (SDL game controllers, opened as they are plugged in)
//   mouse    while tilt steering is chosen, on a device without an accelerometer, the
//            mouse's horizontal position stands in for the tilt (the on-screen
//            controls, the wheel among them, take the pointers through the UI)
//   sensor   the first accelerometer, if the device has one, tilts: along the
//            picture's left and right, however the display is turned (TiltAxis)
// The app makes one when it has a window; it listens until destroyed.
#include <array>

#include "core/Connection.h"
#include "vehicle/TiltAxis.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace sl {

class Window;

class DesktopDriveInput {
public:
    explicit DesktopDriveInput(Window& window);
    ~DesktopDriveInput();
    DesktopDriveInput(const DesktopDriveInput&) = delete;
    DesktopDriveInput& operator=(const DesktopDriveInput&) = delete;

private:
    enum Key { Up, Down, Left, Right, Space, KeyCount };

    void handle(const SDL_Event& e);
    void key(int scancode, bool down);
    void mouseAt(float x);
    DisplayTurn displayTurn() const;
    void publishKeys();
    void publishPad();

    Window& window_;
    Connection connection_;
    bool subsystems_ = false;
    std::array<bool, KeyCount> keys_{};
    _SDL_GameController* pad_ = nullptr;
    _SDL_Sensor* accelerometer_ = nullptr;
    float stick_ = 0, rightTrigger_ = 0, leftTrigger_ = 0;
    bool padBrake_ = false;
};

}  // namespace sl
