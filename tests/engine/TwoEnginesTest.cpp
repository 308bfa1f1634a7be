// Two engines side by side: each owns its scenes, clock, debug log, the signals of its
// services, its settings, the player's steering and driving inputs and its physics
// world, and the static facades act on the engine that is running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Probe.h"
#include "audio/AudioMixer.h"
#include "audio/AudioSource.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Settings.h"
#include "core/Time.h"
#include "core/World.h"
#include "device/LinkOpener.h"
#include "physics/PhysicsWorld.h"
#include "review/ReviewManager.h"
#include "vehicle/DriveInput.h"
#include "vehicle/JoltDetector.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/TiltInput.h"

namespace sl::test {
namespace {

using Lines = std::vector<std::string>;

// A scene of one object named `name` with a probe and a sound source.
std::unique_ptr<Scene> sceneWith(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    auto object = std::make_unique<GameObject>(name);
    object->addComponent<Probe>();
    object->addComponent<AudioSource>();
    scene->addRoot(std::move(object));
    return scene;
}

struct Heard {
    explicit Heard(Engine& engine) {
        logHook = engine.logLines().connect([this](LogLevel, const std::string& text) { log.push_back(text); });
        Engine::Scope scope(engine);
        soundHook = AudioSource::started().connect(
            [this](AudioSource& source, const std::string&) { sounds.push_back(source.gameObject()->name()); });
    }
    Lines log;
    Lines sounds;
    Connection logHook;
    Connection soundHook;
};

TEST(TwoEngines, EachRunsItsOwnFramesAndHearsOnlyItsOwnObjects) {
    Engine a({"", true});
    Engine b({"", true});
    Heard heardA(a), heardB(b);
    {
        Engine::Scope scope(a);
        a.activateScene(sceneWith("InA"));
    }
    b.activateScene(sceneWith("InB"));

    // Each object acts in its own engine's frame, through the static facades.
    auto act = [](Engine& engine, const std::string& path) {
        GameObject* object = engine.findObject(path);
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<Probe>()->onNextUpdate([object] {
            DebugLog::log(object->name() + " in frame " + std::to_string(Time::frameCount()));
            EXPECT_EQ(World::find("/" + object->name()), object) << "look-ups see the running engine";
            object->getComponent<AudioSource>()->playOneShot("beep");
        });
    };
    act(a, "/InA");
    act(b, "/InB");
    for (int i = 0; i < 3; ++i) a.runFrame(a.frameSeconds());
    b.runFrame(b.frameSeconds());

    EXPECT_EQ(heardA.log, Lines{"InA in frame 1"});
    EXPECT_EQ(heardB.log, Lines{"InB in frame 1"});
    EXPECT_EQ(heardA.sounds, Lines{"InA"});
    EXPECT_EQ(heardB.sounds, Lines{"InB"});
    EXPECT_EQ(a.clock().frame(), 3u);
    EXPECT_EQ(b.clock().frame(), 1u);
}

TEST(TwoEngines, TheNewestIsCurrentUntilAScopeOrItsEndSaysOtherwise) {
    Engine a({"", true});
    Heard heardA(a);
    {
        Engine b({"", true});
        Heard heardB(b);
        EXPECT_EQ(Engine::current(), &b);
        DebugLog::log("to b");
        {
            Engine::Scope scope(a);
            EXPECT_EQ(Engine::current(), &a);
            DebugLog::log("to a");
        }
        EXPECT_EQ(heardB.log, Lines{"to b"});
    }
    EXPECT_EQ(Engine::current(), &a);
    DebugLog::log("to a again");
    EXPECT_EQ(heardA.log, (Lines{"to a", "to a again"}));
}

// The mixer's volume and pause and whether links launch are each engine's own: an
// interruption pausing the sound or a console switching launching off in one engine
// leaves the other as it was, and a new engine starts from the defaults.
TEST(TwoEngines, EachHasItsOwnMixerAndLinkLaunching) {
    Engine a({"", true});
    AudioMixer::setMasterVolume(0.25f);
    AudioMixer::setPaused(true);
    LinkOpener::setLaunchEnabled(false);
    {
        Engine b({"", true});
        EXPECT_EQ(AudioMixer::masterVolume(), 1.0f);
        EXPECT_FALSE(AudioMixer::paused());
        EXPECT_TRUE(LinkOpener::launchEnabled());
        AudioMixer::setMasterVolume(0.5f);
    }
    EXPECT_EQ(AudioMixer::masterVolume(), 0.25f);
    EXPECT_TRUE(AudioMixer::paused());
    EXPECT_FALSE(LinkOpener::launchEnabled());
}

// The configuration, the player's steering choice and tilt calibration, the driver's
// inputs and the physics world are each engine's: a second engine starts from its own
// defaults, and what it changes leaves the first as it was.
TEST(TwoEngines, EachHasItsOwnSettingsSteeringAndPhysicsWorld) {
    Engine a({"", true});
    Settings::global().set("vehicle.tiltSteering", true);
    SteeringSettings::setWheel(true);
    TiltInput::set(0.4f);
    TiltInput::calibrate();
    DriveInput::set(DriveSource::Console, {1, 0, 0});
    PhysicsWorld& worldA = PhysicsWorld::attach(a);
    worldA.setGravity({0, -1, 0});
    {
        Engine b({"", true});
        EXPECT_FALSE(Settings::global().flag("vehicle.tiltSteering", false));
        EXPECT_FALSE(SteeringSettings::tilt());
        EXPECT_FALSE(SteeringSettings::wheel());
        EXPECT_EQ(TiltInput::rest(), 0.0f);
        EXPECT_EQ(DriveInput::combined(), DriveValues{});
        EXPECT_EQ(PhysicsWorld::of(b), nullptr);
        PhysicsWorld& worldB = PhysicsWorld::attach(b);
        EXPECT_NE(&worldB, &worldA);
        EXPECT_FLOAT_EQ(worldB.gravity().y, -9.81f);

        Settings::global().set("render.scale", "0.5");
        SteeringSettings::setTilt(false);
        SteeringSettings::setWheel(false);
        TiltInput::calibrate();
        DriveInput::set(DriveSource::Console, {0, 1, 0});
        worldB.setGravity({0, -20, 0});
    }
    EXPECT_EQ(Settings::global().text("render.scale", "auto"), "auto");
    EXPECT_TRUE(SteeringSettings::tilt());
    EXPECT_TRUE(SteeringSettings::wheel());
    EXPECT_FLOAT_EQ(TiltInput::rest(), 0.4f);
    EXPECT_EQ(DriveInput::get(DriveSource::Console), (DriveValues{1, 0, 0}));
    EXPECT_EQ(PhysicsWorld::of(a), &worldA);
    EXPECT_FLOAT_EQ(worldA.gravity().y, -1.0f);
}

// The review stand-in and the cars' jolts are each engine's too: a console scripting
// one engine's reviews leaves the other's dialog alone, answers asked for in one
// engine come in its own frames, and a jolt in one is not heard in the other.
TEST(TwoEngines, EachHasItsOwnReviewsAndJolts) {
    Engine a({"", true});
    int answeredInA = 0, joltsInA = 0;
    ReviewManager::instance().setScripted(true);
    ReviewManager::instance().requestReviewFlow(nullptr, [&] { ++answeredInA; });
    const Connection hearA = JoltDetector::jolts().connect([&](const CarJolt&) { ++joltsInA; });
    {
        Engine b({"", true});
        EXPECT_FALSE(ReviewManager::instance().scripted());
        EXPECT_EQ(ReviewManager::instance().pendingCount(), 0u);
        JoltDetector::jolts().emit(CarJolt{});
        b.runFrame(b.frameSeconds());
    }
    EXPECT_EQ(joltsInA, 0);
    EXPECT_EQ(answeredInA, 0);
    a.runFrame(a.frameSeconds());
    EXPECT_EQ(answeredInA, 1) << "the answer comes in the engine it was asked in";
    EXPECT_TRUE(ReviewManager::instance().scripted());
}

// What one engine's listeners and services hold goes with it: the next engine starts
// with none of them.
TEST(TwoEngines, NothingOfAnEngineOutlivesIt) {
    Lines heard;
    {
        Engine first({"", true});
        AudioSource::started().connectForever([&](AudioSource&, const std::string& clip) { heard.push_back(clip); });
        first.logLines().connectForever([&](LogLevel, const std::string& text) { heard.push_back(text); });
    }
    Engine second({"", true});
    EXPECT_TRUE(AudioSource::started().empty());
    EXPECT_TRUE(second.logLines().empty());
    second.activateScene(sceneWith("Later"));
    second.findObject("/Later")->getComponent<AudioSource>()->playOneShot("beep");
    DebugLog::log("nobody listens");
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace sl::test
