/*
 * Builds the engine, attaches physics to it and clears the global inputs before each test, because
 * those are static and would carry over from the test before. A test opens a scene first, then
 * sets the input and advances time, and the object helpers look things up by path in the engine.
 * The timed helpers all advance through the same frame loop, so a test runs at fixed steps and not
 * by the clock.
 */
#pragma once
// A headless engine with physics, this folder's scenes, every global input of the
// vehicle package at rest, and helpers to open a scene and drive its car.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TriggerLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "store/Store.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveInput.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/TiltInput.h"

namespace sl::test {

class VehicleFixture : public ::testing::Test {
protected:
    VehicleFixture() : engine({SL_VEHICLE_SCENES, true}), world(PhysicsWorld::attach(engine)) {
        Store::use(nullptr);
        DriveInput::reset();
        SteeringSettings::reset();
        TiltInput::reset();
        std::string error;
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is recorded and the test goes on.
        EXPECT_TRUE(engine.scenes().setBuildList(SL_VEHICLE_SCENES, error)) << error;
    }
    ~VehicleFixture() override { DriveInput::reset(); }

    void open(const std::string& name) {
        engine.scenes().load(name, true);
        frames(1);
        // Checked after one frame has run; throwing ends the test here instead of letting it go on
        // in the wrong scene.
        if (engine.activeScene().name() != name) throw std::runtime_error("scene " + name + " did not open");
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(engine.frameSeconds());
    }
    // Counts 60 frames to a second and rounds to the nearest: 1.01 s is 60.6 frames, so 61 run.
    void seconds(double s) { frames(int(s * 60 + 0.5)); }
    // Runs frames while watching the car: the lowest "up" it showed.
    float secondsWatchingUp(double s) {
        // The y of a unit up vector is 1 when upright, 0 on its side and -1 on the roof, so 1 is
        // the highest possible start.
        float lowest = 1;
        for (int i = 0; i < int(s * 60 + 0.5); ++i) {
            frames(1);
            lowest = std::min(lowest, carObject().up().y);
        }
        return lowest;
    }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.findObject(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    GameObject& carObject() { return object("/Car"); }
    CarController& car() { return *carObject().getComponent<CarController>(); }
    Rigidbody& body() { return *carObject().getComponent<Rigidbody>(); }
    TriggerLog& log(const std::string& path) { return *object(path).getComponent<TriggerLog>(); }

    void drive(float throttle, float steer, float brake) {
        DriveInput::set(DriveSource::Console, {throttle, steer, brake});
    }

    Engine engine;
    PhysicsWorld& world;
};

}  // namespace sl::test
