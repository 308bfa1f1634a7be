// The on-screen controls and the dashboard: when they bind, and how they drive.
#include <cmath>

#include "VehicleFixture.h"
#include "core/DebugLog.h"
#include "core/Settings.h"
#include "ui/Text.h"
#include "ui/UiInput.h"
#include "vehicle/DrivingControls.h"
#include "vehicle/SteeringWheel.h"

namespace sl::test {

namespace {

// Window pixels (1280×720) of the scene's controls.
constexpr float throttleX = 1140, pedalY = 610, brakeX = 940, leftX = 140, rightX = 340;
constexpr float wheelX = 240, wheelY = 360;

class ControlsTest : public VehicleFixture {
protected:
    // The scene's car is the player's; a test may make it another before it starts.
    void openAs(CarRole role) {
        open("Controls");
        car().setRole(role);
        seconds(1);
    }
    std::string speedShown() { return object("/Canvas/Speed").getComponent<Text>()->text(); }

    UiInput input{engine};
};

}  // namespace

TEST_F(ControlsTest, InALevelTheControlsDriveTheStartingCar) {
    openAs(CarRole::Player);
    EXPECT_EQ(CarController::controlsTarget(), &car());
    input.pointerDown(throttleX, pedalY);
    seconds(2);
    EXPECT_GT(car().speedKmh(), 20);
    input.pointerUp(throttleX, pedalY);
    input.pointerDown(brakeX, pedalY);
    seconds(3);
    EXPECT_LT(car().speedKmh(), 1);
    input.pointerUp(brakeX, pedalY);
    EXPECT_EQ(speedShown(), std::to_string(int(std::lround(std::fabs(car().speedKmh())))) + " km/h");
}

TEST_F(ControlsTest, InTheMenuNeitherControlsNorDriverMoveTheCarButTheDashboardShowsIt) {
    openAs(CarRole::Display);
    EXPECT_EQ(CarController::controlsTarget(), nullptr);
    EXPECT_EQ(CarController::dashboardTarget(), &car());
    EXPECT_FALSE(car().driven());
    input.pointerDown(throttleX, pedalY);
    drive(1, 0, 0);
    seconds(2);
    EXPECT_LT(std::fabs(car().speedKmh()), 0.5f);
    EXPECT_EQ(speedShown(), "0 km/h");

    car().setInputs({1, 0, 0});  // a display car moves only when told directly
    seconds(2);
    EXPECT_EQ(speedShown(), std::to_string(int(std::lround(car().speedKmh()))) + " km/h");
    EXPECT_GT(car().speedKmh(), 20);
}

TEST_F(ControlsTest, ButtonsSteerInButtonMode) {
    openAs(CarRole::Player);
    for (auto [x, sign] : {std::pair{rightX, 1.0f}, std::pair{leftX, -1.0f}}) {
        input.pointerDown(x, pedalY);
        frames(1);
        EXPECT_FLOAT_EQ(DriveInput::get(DriveSource::Screen).steer, sign);
        input.pointerUp(x, pedalY);
        frames(1);
        EXPECT_FLOAT_EQ(DriveInput::get(DriveSource::Screen).steer, 0);
    }
}

TEST_F(ControlsTest, WhatShowsFollowsTheSteeringSettings) {
    struct Case {
        bool tilt, wheel, buttonsShown, wheelShown;
    };
    for (const Case& c : {Case{false, false, true, false}, Case{true, false, false, false},
                          Case{false, true, false, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.tilt) + " " + std::to_string(c.wheel));
        SteeringSettings::setTilt(c.tilt);
        SteeringSettings::setWheel(c.wheel);
        openAs(CarRole::Player);
        EXPECT_EQ(object("/Canvas/Left").activeSelf(), c.buttonsShown);
        EXPECT_EQ(object("/Canvas/Right").activeSelf(), c.buttonsShown);
        EXPECT_EQ(object("/Canvas/Wheel").activeSelf(), c.wheelShown);
    }
}

TEST_F(ControlsTest, TiltSteersInTiltMode) {
    SteeringSettings::setTilt(true);
    openAs(CarRole::Player);
    TiltInput::set(-0.4f);
    frames(1);
    EXPECT_FLOAT_EQ(DriveInput::steer(), -0.4f);
    input.pointerDown(rightX, pedalY);  // hidden in tilt mode: the button takes nothing
    frames(1);
    EXPECT_FLOAT_EQ(DriveInput::steer(), -0.4f);
}

// The resting angle taken as straight: the rest of the reading steers, still up to a
// full lock either way; the mouse's stand-in is already centred and ignores it.
TEST_F(ControlsTest, TiltSteersFromTheCalibratedRest) {
    SteeringSettings::setTilt(true);
    openAs(CarRole::Player);
    struct Case {
        const char* what;
        float rest, reading;
        bool standIn;
        float steer;
    };
    const float nan = std::nanf("");
    for (const Case& c : {Case{"held as calibrated", 0.3f, 0.3f, false, 0}, Case{"a little right of it", 0.3f, 0.5f, false, 0.2f},
                          Case{"full lock right, past a full tilt", 0.3f, 1.3f, false, 1},
                          Case{"left of it, beyond a lock", -0.5f, -1.8f, false, -1},
                          Case{"flat, with a rest to the left", -0.5f, 0, false, 0.5f},
                          Case{"no number: flat", 0.3f, nan, false, -0.3f},
                          Case{"the mouse", 0.3f, 0.2f, true, 0.2f}}) {
        SCOPED_TRACE(c.what);
        TiltInput::set(c.rest);
        TiltInput::calibrate();
        if (c.standIn)
            TiltInput::setCentred(c.reading);
        else
            TiltInput::set(c.reading);
        frames(1);
        EXPECT_NEAR(DriveInput::steer(), c.steer, 1e-6);
        EXPECT_FLOAT_EQ(TiltInput::rest(), c.rest) << "the calibration stays";
    }
    TiltInput::setCentred(0.2f);
    TiltInput::set(0.3f);  // the device reads again
    frames(1);
    EXPECT_NEAR(DriveInput::steer(), 0.3f - TiltInput::rest(), 1e-6);
}

TEST_F(ControlsTest, OneFingerHoldsTheThrottleWhileAnotherSteers) {
    openAs(CarRole::Player);
    input.pointerDown(throttleX, pedalY, 1);
    seconds(1);
    const float before = car().speedKmh();
    for (const float x : {leftX, rightX}) {
        input.pointerDown(x, pedalY, 2);  // held a while
        seconds(0.5);
        EXPECT_FLOAT_EQ(DriveInput::get(DriveSource::Screen).throttle, 1);
        EXPECT_FLOAT_EQ(DriveInput::get(DriveSource::Screen).steer, x == leftX ? -1 : 1);
        input.pointerUp(x, pedalY, 2);
        input.click(x, pedalY, 3);  // and tapped
        frames(1);
        EXPECT_FLOAT_EQ(DriveInput::get(DriveSource::Screen).throttle, 1);
    }
    EXPECT_GT(car().speedKmh(), before + 5);
    input.pointerUp(throttleX, pedalY, 1);
    frames(1);
    EXPECT_EQ(DriveInput::get(DriveSource::Screen), DriveValues{});
}

// Grabbed at the top and dragged around the centre: the wheel, the drive input and
// the car's front wheels turn the same way; let go, everything comes back.
TEST_F(ControlsTest, TheWheelTurnsWithTheFingerThatGrabbedItAndSpringsBack) {
    struct Drag {
        const char* what;
        float x, y;  // where the finger ends, from the wheel's centre
        float angle;
    };
    for (const Drag& d : {Drag{"a quarter turn clockwise", 80, 0, 90}, Drag{"a quarter turn back", -80, 0, -90},
                          Drag{"an eighth", 60, -60, 45}}) {
        SCOPED_TRACE(d.what);
        SteeringSettings::setWheel(true);
        openAs(CarRole::Player);
        const SteeringWheel& wheel = *object("/Canvas/Wheel").getComponent<SteeringWheel>();
        input.pointerDown(wheelX, wheelY - 80, 7);
        input.pointerMove(wheelX + d.x, wheelY + d.y, 7);  // within one frame
        seconds(0.5);
        EXPECT_NEAR(wheel.angle(), d.angle, 0.01);
        EXPECT_NEAR(DriveInput::steer(), d.angle / 180, 1e-4);  // max angle 180
        EXPECT_NEAR(object("/Canvas/Wheel").localEulerAngles().z, -d.angle, 0.01) << "the turn shows";
        EXPECT_GT(car().steerAngle() * d.angle, 0) << car().steerAngle();
        input.pointerUp(wheelX + d.x, wheelY + d.y, 7);
        seconds(1);
        EXPECT_FLOAT_EQ(wheel.angle(), 0);
        EXPECT_FLOAT_EQ(DriveInput::steer(), 0);
        EXPECT_NEAR(car().steerAngle(), 0, 0.5);
    }
}

TEST_F(ControlsTest, TheWheelStopsAtItsLimitAndFollowsOnlyItsOwnFinger) {
    SteeringSettings::setWheel(true);
    openAs(CarRole::Player);
    const SteeringWheel& wheel = *object("/Canvas/Wheel").getComponent<SteeringWheel>();
    input.pointerDown(wheelX, wheelY - 80, 1);
    frames(1);
    // A second finger on the wheel, and one beside it, turn nothing.
    input.pointerDown(wheelX + 80, wheelY, 2);
    input.pointerDown(throttleX, pedalY, 3);
    for (const auto& [x, y] : {std::pair{wheelX, wheelY + 80}, std::pair{wheelX - 80, wheelY}}) {
        input.pointerMove(x, y, 2);
        input.pointerMove(x + 900, y, 3);
        frames(1);
        EXPECT_FLOAT_EQ(wheel.angle(), 0);
    }
    // Round past the bottom, and off the wheel: it keeps following, up to the stop.
    for (const auto& [x, y] : {std::pair{wheelX + 80, wheelY}, std::pair{wheelX, wheelY + 80},
                              std::pair{wheelX - 300, wheelY}}) {
        input.pointerMove(x, y, 1);
        frames(1);
    }
    EXPECT_NEAR(wheel.angle(), 180, 0.01);
    // Its finger lifts: the one still on it takes over where it is, without a jump.
    input.pointerUp(wheelX - 300, wheelY, 1);
    frames(1);
    EXPECT_NEAR(wheel.angle(), 180, 0.01);
    input.pointerMove(wheelX, wheelY + 80, 2);  // from the left round to the bottom: a quarter turn back
    frames(1);
    EXPECT_NEAR(wheel.angle(), 90, 0.01);
    input.pointerUp(wheelX, wheelY + 80, 2);
    seconds(1);
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
}

TEST(DriveInputTest, TheFirstSourcePushingAnAxisWins) {
    Engine engine({"", true});  // the inputs are an engine's
    DriveInput::reset();
    DriveInput::set(DriveSource::Screen, {0.5f, -1, 0});
    DriveInput::set(DriveSource::Console, {1, 0, 0});
    EXPECT_EQ(DriveInput::combined(), (DriveValues{1, -1, 0}));
    DriveInput::set(DriveSource::Keys, {-1, 0, 1});  // a held key beats the console
    EXPECT_EQ(DriveInput::combined(), (DriveValues{-1, -1, 1}));
    DriveInput::set(DriveSource::Keys, {});
    DriveInput::set(DriveSource::Gamepad, {0.01f, 0.3f, 0});  // resting stick: ignored on throttle
    EXPECT_EQ(DriveInput::combined(), (DriveValues{1, 0.3f, 0}));
    DriveInput::set(DriveSource::Console, {3, -7, -1});  // clamped
    EXPECT_EQ(DriveInput::get(DriveSource::Console), (DriveValues{1, -1, 0}));
    DriveInput::reset();
    EXPECT_EQ(DriveInput::combined(), DriveValues{});
}

}  // namespace sl::test

namespace sl::test {

// The configured defaults are kept between frames but follow every change of the
// settings; a key of the wrong type still warns at every read, as it always has.
TEST_F(VehicleFixture, SteeringDefaultsFollowTheSettingsAsTheyChange) {
    Settings& settings = Settings::global();
    int warnings = 0;
    const Connection counting = engine.logLines().connect([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
    EXPECT_FALSE(SteeringSettings::tilt());
    settings.set("vehicle.tiltSteering", true);
    EXPECT_TRUE(SteeringSettings::tilt());
    SteeringSettings::setTilt(false);
    EXPECT_FALSE(SteeringSettings::tilt());
    SteeringSettings::reset();
    EXPECT_TRUE(SteeringSettings::tilt());
    settings.set("vehicle.wheelSteering", "yes");
    EXPECT_FALSE(SteeringSettings::wheel());
    EXPECT_FALSE(SteeringSettings::wheel());
    EXPECT_EQ(warnings, 2);
    settings.set("vehicle.tiltSteering", false);
    settings.set("vehicle.wheelSteering", false);
    EXPECT_FALSE(SteeringSettings::tilt());
    EXPECT_FALSE(SteeringSettings::wheel());
}

}  // namespace sl::test
