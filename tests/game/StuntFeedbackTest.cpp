// What the player sees and hears when the car falls out or hits something, with the
// effects switch on and off.
#include "LevelSession.h"

namespace {

const std::string kFailZone = "/Levels/Level2/FailZones/FailZone1";

struct Effects {
    const char* name;
    bool on;
};
void PrintTo(const Effects& e, std::ostream* os) { *os << e.name; }

class StuntFeedback : public ::testing::TestWithParam<Effects> {
protected:
    void SetUp() override {
        loadLevel(game, 2);
        game.ok(std::string("set Controls.isFX ") + (GetParam().on ? "true" : "false"));
        game.ok("wait 2");
    }
    int sounds(const std::vector<std::string>& events, const std::string& object) {
        return countOf(events, "event sound " + object);
    }
    std::string shown(bool on) { return on ? "ok true" : "ok false"; }
    ConsoleSession game;
};

INSTANTIATE_TEST_SUITE_P(Switch, StuntFeedback, ::testing::Values(Effects{"On", true}, Effects{"Off", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each of the first falls, which put the car straight back, is seen and heard.
TEST_P(StuntFeedback, AFallShowsACloudAndAFlashAndIsHeard) {
    const bool on = GetParam().on;
    for (int fall = 1; fall <= 2; ++fall) {
        const ConsoleReply r = game.send("enter " + kFailZone);
        EXPECT_EQ(game.ok("get active /StuntFeedback/Cloud"), shown(on)) << "fall " << fall;
        EXPECT_EQ(game.ok("get active /Canvas/RespawnFlash"), "ok true") << "the flash covers the move either way";
        EXPECT_EQ(sounds(r.events, "/StuntFeedback"), on ? 1 : 0) << "the rush of the fall";
        EXPECT_EQ(sounds(r.events, "/Canvas/RespawnFlash"), on ? 1 : 0) << "the whoosh of the put-back";
        game.ok("frames 120");
    }
}

// Full throttle and a hard turn on level 2 put the car into its rail.
TEST_P(StuntFeedback, AHitThrowsSparksAndIsHeard) {
    const bool on = GetParam().on;
    game.ok("drive 1 0.6 0");
    const ConsoleReply r = game.send("frames 300");
    EXPECT_EQ(game.ok("get active /StuntFeedback/Sparks"), shown(on));
    const int heard = sounds(r.events, "/StuntFeedback");
    EXPECT_TRUE(on ? heard >= 1 : heard == 0) << heard << " crash sounds";
}

}  // namespace
