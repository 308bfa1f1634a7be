// Tween animations against the engine: timing on scaled and real time, loops, fades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "core/Time.h"
#include "core/World.h"
#include "tween/Tween.h"
#include "ui/Graphic.h"

namespace {

// The smallest drawn element: a colour that fades.
class Swatch : public sl::Graphic {
    SL_COMPONENT(Swatch)
public:
    Swatch() : sl::Graphic(sl::Color{1, 1, 1, 1}, false) {}
};
// No test creates a Swatch in code: those on /Panel and /Panel/Label come with the Tweens scene,
// so the class has to be registered for the scene to name it.
SL_REGISTER_COMPONENT(Swatch)
void Swatch::reflect(sl::ClassBuilder<Swatch>& c) { reflectGraphic(c); }

// Runs an engine on test scenes and counts time in frames: open() loads a scene, step() advances
// it, and object() and tween() look up by path on each call.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connected before a scene loads, so load errors land in log_. The lambda holds this, so
        // TearDown disconnects it while log_ still exists; engine_ is declared first and destroyed
        // last, after log_ is gone.
        logId_ = sl::DebugLog::lines().connect([this](sl::LogLevel, const std::string& l) { log_.push_back(l); });
        std::string error;
        ASSERT_TRUE(engine_.scenes().setBuildList(TWEEN_SCENES, error)) << error;
    }
    void TearDown() override { logId_.disconnect(); }

    void open(const std::string& scene) {
        engine_.scenes().load(scene, true);
        // One frame runs before the test acts, so the frames a test counts start after it.
        step(1);
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine_.runFrame(engine_.frameSeconds());
    }
    // The path must name an object in the loaded scene, since the result is dereferenced directly.
    sl::GameObject& object(const char* path) { return *sl::World::find(path); }
    sl::Tween& tween(const char* path) { return *object(path).getComponent<sl::Tween>(); }

    sl::Engine engine_{sl::Engine::Options{"", true}};
    std::vector<std::string> log_;
    sl::Connection logId_;
};

TEST_F(TweenTest, PlaysOverItsDurationAndRestartsFromTheBeginning) {
    open("Tweens");
    tween("/Mover").play();
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 0);
    // Mover goes from 0 to 10 in 60 frames, so 30 frames give 5.
    step(30);
    EXPECT_NEAR(object("/Mover").localPosition().x, 5, 1e-4);
    step(30);
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 10);
    EXPECT_FALSE(tween("/Mover").isPlaying());
    step(5);
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 10) << "a finished tween stays at its end";

    tween("/Mover").play();  // finished: plays again from the start
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 0);
    step(15);
    // Called 15 frames in: unlike play(), restart() goes back to the start while the tween still
    // runs.
    tween("/Mover").restart();
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 0);
    // The first play(), the play() after the end and the restart() each count: 3.
    EXPECT_EQ(tween("/Mover").timesPlayed(), 3);
}

TEST_F(TweenTest, PlayWhilePlayingGoesOnWithoutCounting) {
    open("Tweens");
    tween("/Mover").play();
    step(30);
    tween("/Mover").play();
    EXPECT_NEAR(object("/Mover").localPosition().x, 5, 1e-4);
    EXPECT_EQ(tween("/Mover").timesPlayed(), 1);
}

TEST_F(TweenTest, DelayHoldsTheStartValue) {
    open("Tweens");
    tween("/Late").restart();
    EXPECT_FLOAT_EQ(object("/Late").localScale().x, 0) << "the start value shows at once";
    // 29 frames are still inside the delay; 31 more, 60 in all, cover what is left of it and the
    // whole animation.
    step(29);
    EXPECT_FLOAT_EQ(object("/Late").localScale().x, 0);
    step(31);
    EXPECT_NEAR(object("/Late").localScale().x, 1, 1e-4);
}

TEST_F(TweenTest, ScaledTweensStandStillWhileRealTimeTweensRunOn) {
    open("Tweens");
    sl::Time::setTimeScale(0);
    tween("/Mover").play();
    tween("/Clock").play();
    step(30);
    EXPECT_FLOAT_EQ(object("/Mover").localPosition().x, 0);
    EXPECT_NEAR(object("/Clock").localEulerAngles().y, 45, 1e-3);
    // At normal speed 60 frames take Mover the full 10; at scale 0.001 they take it 10 * 0.001 =
    // 0.01.
    sl::Time::setTimeScale(0.001f);
    step(60);
    EXPECT_NEAR(object("/Mover").localPosition().x, 0.01, 1e-4) << "a thousand times slower";
}

TEST_F(TweenTest, PingPongGoesThereAndBackForever) {
    open("Tweens");
    tween("/Swing").play();
    // Frame counts add up: the checks fall at 30, 60, 90, 120 and 180 frames. A round trip takes
    // 120, so 180 is the far end of the second trip.
    const std::pair<int, float> expected[] = {{30, 2}, {30, 4}, {30, 2}, {30, 0}, {60, 4}};
    for (auto [frames, y] : expected) {
        step(frames);
        EXPECT_NEAR(object("/Swing").localPosition().y, y, 1e-3);
    }
    EXPECT_TRUE(tween("/Swing").isPlaying());
}

TEST_F(TweenTest, FadeSetsTheAlphaOfEveryGraphicBelowAndKeepsTheirColour) {
    open("Tweens");
    auto& panel = object("/Panel");
    // Red instead of the default white, so a fade that wrote white back would show in g.
    panel.getComponent<Swatch>()->setColor({1, 0, 0, 1});
    panel.setActive(true);  // plays on enable
    EXPECT_FLOAT_EQ(panel.getComponent<Swatch>()->color().a, 0);
    step(15);
    const sl::Color half = object("/Panel/Label").getComponent<Swatch>()->color();
    EXPECT_NEAR(half.a, 0.5, 1e-4);
    EXPECT_FLOAT_EQ(panel.getComponent<Swatch>()->color().r, 1);
    EXPECT_FLOAT_EQ(panel.getComponent<Swatch>()->color().g, 0);
    step(15);
    EXPECT_FLOAT_EQ(panel.getComponent<Swatch>()->color().a, 1);
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_FLOAT_EQ(panel.getComponent<Swatch>()->color().a, 0) << "each enable plays it from the beginning";
    EXPECT_EQ(panel.getComponent<sl::Tween>()->timesPlayed(), 2);
}

TEST_F(TweenTest, AnUnknownEaseIsALoadErrorNamingTheField) {
    open("BadEase");
    // back() on an empty vector is undefined, so the test must end here when nothing was logged.
    ASSERT_FALSE(log_.empty());
    const std::string& error = log_.back();
    EXPECT_NE(error.find("BadEase.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/Wobbly"), std::string::npos) << error;
    EXPECT_NE(error.find("\"ease\""), std::string::npos) << error;
    EXPECT_NE(error.find("wobble"), std::string::npos) << error;
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
    // Goes through the eases listed in EnumNames, so one added there is checked without touching
    // this test.
    for (auto& [ease, name] : sl::EnumNames<sl::Ease>::values) {
        EXPECT_NEAR(sl::applyEase(ease, 0), 0, 1e-6) << name;
        EXPECT_NEAR(sl::applyEase(ease, 1), 1, 1e-6) << name;
    }
    EXPECT_GT(sl::applyEase(sl::Ease::OutBack, 0.8f), 1) << "back overshoots";
    EXPECT_LT(sl::applyEase(sl::Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(sl::applyEase(sl::Ease::OutQuad, 0.5f), 0.5f);
}

}  // namespace
