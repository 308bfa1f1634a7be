/*
 * Checks which pulses Haptics passes on, using a backend that appends each one to a vector owned
 * by the test. What is missing from that vector was dropped, and what differs from the request was
 * clamped. The last test runs the SDL rumble backend itself, before and after its subsystem is
 * started.
 */
#include "device/Haptics.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "device/RumbleHaptics.h"

namespace sl {
namespace {

struct Felt {
    double strength;
    int milliseconds;
    bool operator==(const Felt&) const = default;
};

class RecordingBackend : public HapticsBackend {
public:
    explicit RecordingBackend(std::vector<Felt>& felt) : felt_(felt) {}
    void pulse(double strength, int milliseconds) override { felt_.push_back({strength, milliseconds}); }

private:
    // A reference, because Haptics takes ownership of the backend and the test could not read the
    // list from it afterwards. The vector has to outlive the backend.
    std::vector<Felt>& felt_;
};

TEST(HapticsTest, PulsesReachTheBackendCheckedAndClamped) {
    struct Case {
        const char* what;
        double strength;
        int milliseconds;
        std::vector<Felt> felt;
    };
    // NaN makes every ordered comparison false, so a check such as strength <= 0 does not catch
    // it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"as asked", 0.5, 120, {{0.5, 120}}},
        {"too strong: full strength", 3.0, 80, {{1.0, 80}}},
        {"too long: the longest pulse", 1.0, 60000, {{1.0, Haptics::longestPulseMs}}},
        {"no strength", 0.0, 100, {}},
        {"negative strength", -1.0, 100, {}},
        {"not a number", nan, 100, {}},
        {"no time", 1.0, 0, {}},
        {"negative time", 1.0, -5, {}},
    };
    for (const Case& c : cases) {
        std::vector<Felt> felt;
        Haptics haptics(std::make_unique<RecordingBackend>(felt));
        haptics.pulse(c.strength, c.milliseconds);
        EXPECT_EQ(felt, c.felt) << c.what;
    }
}

TEST(HapticsTest, TheGateSwitchesPulsesOffAndOnAgain) {
    std::vector<Felt> felt;
    bool effectsOn = false;
    Haptics haptics(std::make_unique<RecordingBackend>(felt));
    // The gate is asked again for later pulses: changing effectsOn alone lets the 60 ms pulse
    // through after the 50 ms one was dropped.
    haptics.setGate([&] { return effectsOn; });
    haptics.pulse(1, 50);
    EXPECT_FALSE(haptics.felt());
    effectsOn = true;
    haptics.pulse(1, 60);
    EXPECT_EQ(felt, (std::vector<Felt>{{1, 60}}));
}

TEST(HapticsTest, WithoutABackendOrAHandedOverServiceNothingHappens) {
    Haptics none;
    EXPECT_FALSE(none.felt());
    none.pulse(1, 100);

    std::vector<Felt> felt;
    Haptics mine(std::make_unique<RecordingBackend>(felt));
    Haptics::current().pulse(1, 100);  // the stand-in
    // use() is given a plain pointer to a local, so it is reset while mine still exists.
    Haptics::use(&mine);
    Haptics::current().pulse(1, 30);
    Haptics::use(nullptr);
    Haptics::current().pulse(1, 100);
    EXPECT_EQ(felt, (std::vector<Felt>{{1, 30}}));
}

TEST(HapticsTest, RumbleWithoutAnyPadOpenIsHarmless) {
    RumbleHaptics rumble;
    rumble.pulse(1, 100);  // the subsystem is not even started
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    rumble.pulse(1, 100);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace sl
