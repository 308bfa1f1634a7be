/*
 * Turns the window's SDL events into driving values. handle() files an event into held state
 * (keys, stick, triggers, pad brake), and publishKeys() or publishPad() then sends that source's
 * full set to DriveInput, so one event never wipes what the others left. Tilt goes another way,
 * straight to TiltInput, from the accelerometer or, without one, the mouse. The events connection
 * drives it all, so it is made last and cut first.
 */
#include "vehicle/DesktopDriveInput.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "render/Window.h"
#include "vehicle/DriveInput.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/TiltAxis.h"
#include "vehicle/TiltInput.h"

namespace sl {

namespace {

constexpr float stickDeadZone = 0.12f;
// Sideways acceleration, in m/s², that counts as a full tilt.
constexpr float fullTilt = 6;

// Sint16 reaches -32768, which would come out just under -1, so the low end is held there.
float axisValue(Sint16 raw) { return std::fmax(-1.0f, float(raw) / 32767.0f); }

// Past the dead zone the rest of the travel is stretched over the full range, so steering starts
// from 0 without a jump: 0.12 gives 0, 0.56 gives 0.5, 1 gives 1.
float deadZoned(float v) {
    if (std::fabs(v) < stickDeadZone) return 0;
    return (v - std::copysign(stickDeadZone, v)) / (1 - stickDeadZone);
}

}  // namespace

DesktopDriveInput::DesktopDriveInput(Window& window) : window_(window) {
    subsystems_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
    // A sensor that fails to open leaves the pointer null, so the search goes on to the next.
    if (subsystems_)
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
    connection_ = window.events().connect([this](const SDL_Event& e) { handle(e); });
}

DesktopDriveInput::~DesktopDriveInput() {
    connection_.disconnect();
    if (pad_) SDL_GameControllerClose(pad_);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (subsystems_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    // DriveInput keeps the last values it was given, so a key held at this moment would go on
    // driving.
    DriveInput::set(DriveSource::Keys, {});
    DriveInput::set(DriveSource::Gamepad, {});
}

void DesktopDriveInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while the window had no focus would stay held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keys_ = {};
                publishKeys();
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events; a finger on the screen must not count as
            // tilt.
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouseAt(float(e.motion.x));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID) mouseAt(float(e.button.x));
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the removal event it is an instance id, hence the
            // lookup there.
            if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // Without this the pad's last values would go on driving after it is gone.
                stick_ = rightTrigger_ = leftTrigger_ = 0;
                padBrake_ = false;
                publishPad();
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_ = deadZoned(axisValue(e.caxis.value));
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) rightTrigger_ = axisValue(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) leftTrigger_ = axisValue(e.caxis.value);
            publishPad();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                padBrake_ = e.type == SDL_CONTROLLERBUTTONDOWN;
                publishPad();
            }
            break;
        case SDL_SENSORUPDATE:
            if (accelerometer_ && e.sensor.which == SDL_SensorGetInstanceID(accelerometer_))
                TiltInput::set(TiltAxis::towardsRight(displayTurn(), e.sensor.data[0], e.sensor.data[1]) / fullTilt);
            break;
        default: break;
    }
}

// Asked at each reading: the player may turn the phone over while driving.
DisplayTurn DesktopDriveInput::displayTurn() const {
    // A window SDL does not know, or one with no display, falls back to display 0.
    SDL_Window* window = SDL_GetWindowFromID(window_.id());
    const int display = window ? SDL_GetWindowDisplayIndex(window) : -1;
    return TiltAxis::fromSdl(SDL_GetDisplayOrientation(display < 0 ? 0 : display));
}

void DesktopDriveInput::key(int scancode, bool down) {
    // Scancodes name places on the keyboard, so WASD stays the same four keys on another layout.
    switch (scancode) {
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W: keys_[Up] = down; break;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S: keys_[Down] = down; break;
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A: keys_[Left] = down; break;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D: keys_[Right] = down; break;
        case SDL_SCANCODE_SPACE: keys_[Space] = down; break;
        default: return;
    }
    publishKeys();
}

void DesktopDriveInput::mouseAt(float x) {
    const glm::ivec2 size = window_.pixelSize();
    // A window without width would divide by zero.
    if (SteeringSettings::tilt() && size.x > 0 && !accelerometer_) TiltInput::setCentred(x / float(size.x) * 2 - 1);
}

void DesktopDriveInput::publishKeys() {
    DriveValues v;
    // Opposite keys cancel to 0, which leaves the axis to the next source.
    v.throttle = float(keys_[Up]) - float(keys_[Down]);
    v.steer = float(keys_[Right]) - float(keys_[Left]);
    v.brake = keys_[Space] ? 1 : 0;
    DriveInput::set(DriveSource::Keys, v);
}

void DesktopDriveInput::publishPad() {
    DriveValues v;
    v.throttle = rightTrigger_ - leftTrigger_;
    v.steer = stick_;
    v.brake = padBrake_ ? 1 : 0;
    DriveInput::set(DriveSource::Gamepad, v);
}

}  // namespace sl
