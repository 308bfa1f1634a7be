// The engine sound: the crossfade of its loops by speed, its loudness, and silence
// whenever the engine or the sound switch is off.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "VehicleFixture.h"
#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/SceneLoader.h"
#include "vehicle/EngineSound.h"

namespace sl::test {

// A process-wide switch, as a game keeps its sound-effects flag.
class SoundFlags : public Component {
    SL_COMPONENT(SoundFlags)
public:
    // Static, so its value outlasts scenes and tests. That is why the fixture below sets it back
    // to true both before and after each test.
    static bool effects;
};
bool SoundFlags::effects = true;
// Registered so that the class can be found by name, as the scene refers to the flag by the text
// "SoundFlags.effects".
SL_REGISTER_COMPONENT(SoundFlags)
void SoundFlags::reflect(ClassBuilder<SoundFlags>& c) { c.staticField("effects", &SoundFlags::effects); }

namespace {

TEST(EngineSoundBlend, EachLoopPeaksAtItsShareOfTopSpeedAndNeighboursShareEqualPower) {
    struct Case {
        float pace;
        std::vector<float> volumes;  // of four loops
    };
    // Halfway between two peaks each loop plays at about 0.707, whose square is 0.5, so the two
    // powers add up to 1.
    const float half = std::sqrt(0.5f);
    // Four loops peak at paces 0, 1/3, 2/3 and 1. A pace of 1/6 is midway between the first two,
    // so those share the sound and the others are silent.
    const Case cases[] = {
        {0, {1, 0, 0, 0}},           {1.0f / 3, {0, 1, 0, 0}},     {2.0f / 3, {0, 0, 1, 0}},
        {1, {0, 0, 0, 1}},           {1.0f / 6, {half, half, 0, 0}}, {5.0f / 6, {0, 0, half, half}},
        {-0.5f, {1, 0, 0, 0}},       {3, {0, 0, 0, 1}},  // out of range: held at the ends
    };
    for (const Case& c : cases)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(EngineSound::blend(c.pace, i, 4), c.volumes[size_t(i)], 1e-5) << "pace " << c.pace << " loop " << i;

    // The step does not line up with the thirds, so the sum is tested at uneven mixes and not just
    // at peaks and midpoints.
    for (float pace = 0; pace <= 1; pace += 0.037f) {
        float power = 0;
        for (int i = 0; i < 4; ++i) power += std::pow(EngineSound::blend(pace, i, 4), 2.0f);
        EXPECT_NEAR(power, 1, 1e-5) << "no dip or bump in loudness between loops, pace " << pace;
    }
    EXPECT_EQ(EngineSound::blend(0.7f, 0, 1), 1) << "a single loop is always the one heard";
}

class EngineSoundTest : public VehicleFixture {
protected:
    void SetUp() override {
        // Set before the scene opens, so the engine sound finds the flag on from its first frame.
        SoundFlags::effects = true;
        open("EngineRoad");
        seconds(1);
    }
    void TearDown() override { SoundFlags::effects = true; }

    EngineSound& sound() { return *carObject().getComponent<EngineSound>(); }
    AudioSource& loop(int k) { return *object("/Car/Engine/Loop" + std::to_string(k)).getComponent<AudioSource>(); }
    // Root of the summed squares, which suits an equal-power crossfade: the mix cancels out and
    // the overall volume remains. Two loops at 0.707 measure 1, just as one loop at 1 does.
    float loudness() {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += loop(k).volume() * loop(k).volume();
        return std::sqrt(sum);
    }
    // Silence means three things at once: the component says it is not audible, each loop's volume
    // is exactly 0, and no loop is left playing.
    void expectSilent(const char* why) {
        EXPECT_FALSE(sound().audible()) << why;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(loop(k).volume(), 0) << why << ", loop " << k;
            EXPECT_FALSE(loop(k).isPlaying()) << why << ", loop " << k;
        }
    }
};

TEST_F(EngineSoundTest, IdlesAtRestThenClimbsThroughTheLoopsAndGetsLouderWithSpeed) {
    // Just after landing the car still rocks on its springs at a few tenths of a km/h,
    // in a phase that differs from one CPU to another; wait until it stands.
    for (int frame = 0; frame < 300 && car().speedKmh() != 0; ++frame) frames(1);
    // The idle volumes below hold only at pace 0, so a car still rocking ends the test here.
    ASSERT_EQ(car().speedKmh(), 0) << "the car comes to rest";
    EXPECT_TRUE(sound().audible());
    EXPECT_NEAR(loop(0).volume(), 0.25f, 1e-3) << "standing: only the idle loop, at idle volume";
    for (int k = 1; k < 4; ++k) EXPECT_NEAR(loop(k).volume(), 0, 1e-3);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(loop(k).isPlaying()) << "every loop runs, so a crossfade never restarts one";

    drive(1, 0, 0);
    float lastPace = sound().pace(), lastLoudness = loudness();
    int loudestLoop = 0;
    for (int second = 0; second < 8; ++second) {
        seconds(1);
        // Pace is the share of 100 km/h, whichever way the car moves: 50 km/h gives 0.5.
        EXPECT_NEAR(sound().pace(), std::fabs(car().speedKmh()) / 100, 1e-3);
        EXPECT_GE(sound().pace(), lastPace);
        EXPECT_GE(loudness(), lastLoudness - 1e-4);
        // Volume rises in a straight line from 0.25 at rest to 0.8 at full pace; pace 0.5 gives
        // 0.525.
        EXPECT_NEAR(loudness(), 0.25f + 0.55f * sound().pace(), 1e-3);
        // Starts from the loop that was loudest a second ago and moves on only when another is
        // strictly louder.
        for (int k = 0; k < 4; ++k)
            if (loop(k).volume() > loop(loudestLoop).volume()) loudestLoop = k;
        lastPace = sound().pace(), lastLoudness = loudness();
    }
    EXPECT_GT(sound().pace(), 0.8f) << "near top speed after eight seconds";
    EXPECT_EQ(loudestLoop, 3) << "the highest revs are heard at speed";
}

TEST_F(EngineSoundTest, FallsSilentWhileTheEngineOrTheSoundIsOffAndComesBackAfter) {
    drive(1, 0, 0);
    seconds(2);
    struct Case {
        const char* what;
        std::function<void()> off, on;
    };
    // Each row's second step undoes its first, so the next row starts with the sound on. One frame
    // must be enough for either change to be heard.
    const Case cases[] = {
        {"engine off", [&] { car().setEngineOn(false); }, [&] { car().setEngineOn(true); }},
        {"sound switched off", [] { SoundFlags::effects = false; }, [] { SoundFlags::effects = true; }},
        {"component off", [&] { sound().setEnabled(false); }, [&] { sound().setEnabled(true); }},
    };
    for (const Case& c : cases) {
        c.off();
        frames(1);
        expectSilent(c.what);
        c.on();
        frames(1);
        EXPECT_TRUE(sound().audible()) << "after " << c.what;
        EXPECT_NEAR(loudness(), 0.25f + 0.55f * sound().pace(), 1e-3) << "after " << c.what;
    }
}

// The throttle is held and the car was moving, yet one frame after freezing the pace must be 0 and
// the first loop back at idle volume.
TEST_F(EngineSoundTest, AFrozenCarIdles) {
    drive(1, 0, 0);
    seconds(3);
    body().setKinematic(true);
    frames(1);
    EXPECT_EQ(sound().pace(), 0);
    EXPECT_NEAR(loop(0).volume(), 0.25f, 1e-3);
}

// Writes a copy of the scene with the switch name replaced, loads and activates it, and collects
// the errors logged meanwhile. The fault must be reported with the bad name and the car's path,
// and the engine must stay silent rather than play unswitched.
TEST_F(EngineSoundTest, ASwitchThatNamesNoStaticFlagIsReportedOnceAndKeepsTheEngineSilent) {
    std::ifstream in(SL_VEHICLE_SCENES "/EngineRoad.json");
    const std::string road((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string file = (std::filesystem::temp_directory_path() / "EngineRoadSwitch.json").string();
    // Four ways to be wrong: a known class without that field, an unknown class, a name with no
    // field part, and a field read from a car instance instead of a static flag.
    for (const std::string name : {"SoundFlags.missing", "NoSuchClass.effects", "SoundFlags", "CarController.topSpeed"}) {
        std::string text = road;
        // If the scene no longer holds this text, find returns npos and replace throws, so the
        // test cannot go on with an unchanged scene.
        text.replace(text.find("SoundFlags.effects"), std::string("SoundFlags.effects").size(), name);
        std::ofstream(file) << text;
        std::vector<std::string> errors;
        // Connected before loading, so errors from loading, activation and the frames after are
        // all counted.
        sl::Connection id = DebugLog::lines().connect([&](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
        });
        std::string error;
        auto scene = SceneLoader::load(file, "EngineRoad", error);
        ASSERT_TRUE(scene) << error;
        engine.activateScene(std::move(scene));
        // Long enough for many frames, so an error repeated every frame would make the count below
        // exceed one.
        seconds(0.5);
        id.disconnect();
        expectSilent(name.c_str());
        ASSERT_EQ(errors.size(), 1u) << name << ": reported once, not every frame";
        EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("/Car"), std::string::npos) << errors[0];
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace sl::test
