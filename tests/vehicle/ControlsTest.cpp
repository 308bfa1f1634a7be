// The on-screen controls and the dashboard: when they bind, and how they drive.
#include <cmath>

#include "VehicleFixture.h"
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
    void openIn(int sceneCheck) {
        Store::setInt("MainSceneCarSelectionCheck", sceneCheck);
        open("Controls");
        seconds(1);
    }
    std::string speedShown() { return object("/Canvas/Speed").getComponent<Text>()->text(); }

    UiInput input{engine};
};

}  // namespace

TEST_F(ControlsTest, InALevelTheControlsDriveTheStartingCar) {
    openIn(2);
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
    openIn(1);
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
    openIn(2);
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
        openIn(2);
        EXPECT_EQ(object("/Canvas/Left").activeSelf(), c.buttonsShown);
        EXPECT_EQ(object("/Canvas/Right").activeSelf(), c.buttonsShown);
        EXPECT_EQ(object("/Canvas/Wheel").activeSelf(), c.wheelShown);
    }
}

TEST_F(ControlsTest, TiltSteersInTiltMode) {
    SteeringSettings::setTilt(true);
    openIn(2);
    TiltInput::set(-0.4f);
    frames(1);
    EXPECT_FLOAT_EQ(DriveInput::steer(), -0.4f);
    input.pointerDown(rightX, pedalY);  // hidden in tilt mode: the button takes nothing
    frames(1);
    EXPECT_FLOAT_EQ(DriveInput::steer(), -0.4f);
}

TEST_F(ControlsTest, TheWheelTurnsWithThePointerAndSpringsBack) {
    SteeringSettings::setWheel(true);
    openIn(2);
    const SteeringWheel& wheel = *object("/Canvas/Wheel").getComponent<SteeringWheel>();
    // Grab at the top, drag a quarter turn clockwise to the right side.
    SteeringWheel::pointerAt(wheelX, wheelY - 80, 1280, 720);
    input.pointerDown(wheelX, wheelY - 80);
    frames(1);
    SteeringWheel::pointerAt(wheelX + 80, wheelY, 1280, 720);
    frames(1);
    EXPECT_NEAR(wheel.angle(), 90, 0.01);
    EXPECT_NEAR(DriveInput::steer(), 0.5f, 1e-4);  // max angle 180
    // On round past the bottom: clamped at the stop.
    SteeringWheel::pointerAt(wheelX, wheelY + 80, 1280, 720);
    frames(1);
    SteeringWheel::pointerAt(wheelX - 80, wheelY, 1280, 720);
    frames(1);
    EXPECT_NEAR(wheel.angle(), 180, 0.01);
    input.pointerUp(wheelX - 80, wheelY);
    seconds(1);
    EXPECT_FLOAT_EQ(wheel.angle(), 0);
    EXPECT_FLOAT_EQ(DriveInput::steer(), 0);
}

TEST(DriveInputTest, TheFirstSourcePushingAnAxisWins) {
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
