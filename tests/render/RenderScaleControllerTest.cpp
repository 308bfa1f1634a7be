// The render scale's decisions, driven by made-up frames: each frame's work is a fixed
// part plus a part that grows with the pixels (scale squared), as a renderer's would,
// plus the upscale into the window below full size.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render/RenderScaleController.h"

namespace sl {
namespace {

struct Phase {
    double seconds;
    double fixedMs, pixelMs;  // the frame's work at full size: fixed + pixels
    int hitchesPerWindow = 0;  // frames of 40 ms among every 60
    double upscaleMs = 0;      // the pass that puts a smaller picture into the window
};

// The scale after the last frame, and how often it moved on the way.
struct Outcome {
    double scale = 0;
    int changes = 0;
};

Outcome drive(RenderScaleController& controller, const std::vector<Phase>& phases, double fps = 60) {
    Outcome run{controller.scale(), 0};
    for (const Phase& p : phases)
        for (int frame = 0; frame < int(p.seconds * fps); ++frame) {
            const double s = controller.scale();
            const bool hitch = frame % int(RenderScaleController::windowFrames) < p.hitchesPerWindow;
            const double ms = hitch ? 40 : p.fixedMs + p.pixelMs * s * s + (s < 1 ? p.upscaleMs : 0);
            controller.add(ms / 1000, 1 / fps);
            if (controller.scale() != run.scale) ++run.changes;
            run.scale = controller.scale();
        }
    return run;
}

TEST(RenderScaleController, DecidesFromTheFramesItIsShown) {
    const struct Case {
        const char* what;
        std::vector<Phase> phases;
        double scale;
        int changes;
    } cases[] = {
        {"frames that fit keep the full size", {{30, 2, 8}}, 1, 0},
        {"pixel-bound frames over budget drop to the step that fits, and stay", {{30, 2, 18}}, 0.7, 1},
        {"a step down that fits but leaves no room for the next step up stays", {{30, 2, 14}}, 0.85, 1},
        {"far over budget goes down to the lowest step", {{30, 1, 60}}, 0.5, 1},
        {"light frames after heavy ones climb back one step at a time", {{5, 2, 18}, {60, 2, 6}}, 1, 3},
        {"three hitches in every window of sixty move nothing", {{30, 2, 8, 3}}, 1, 0},
        {"four are seen; a step down cannot shorten them, so it is taken back", {{30, 2, 8, 4}}, 1, 2},
        {"a drop that saves nothing is taken back and not tried again", {{30, 20, 1}}, 1, 2},
        {"a second of slow frames, wherever it falls, moves nothing", {{3.5, 2, 10}, {1, 2, 16}, {25.5, 2, 10}}, 1, 0},
        // 1920x1080 on two cores of a CPU rasteriser: the upscale costs more than the
        // pixels it saves, so the one drop tried is taken back and the full size kept.
        {"an upscale dearer than the pixels it saves keeps the full size", {{30, 4.5, 12, 0, 7}}, 1, 2},
        // The same frame where the upscale is nearly free, as on a GPU, fits at 0.7.
        {"a nearly free upscale lets a pixel-bound frame settle where it fits", {{30, 2, 22, 0, 0.3}}, 0.7, 1},
    };
    for (const Case& c : cases) {
        RenderScaleController controller;
        const Outcome run = drive(controller, c.phases);
        EXPECT_EQ(run.scale, c.scale) << c.what;
        EXPECT_EQ(run.changes, c.changes) << c.what;
    }
}

// Heavy and light stretches of four seconds each, for two minutes: without the growing
// wait before a raise the scale would change twice in every eight seconds.
TEST(RenderScaleController, AlternatingLoadsSettleInsteadOfFlickering) {
    // Fifteen pairs make 30 load changes, against at most 12 scale changes allowed. The run ends
    // on a light stretch, so a scale below 1 shows that the raise is still being held back.
    std::vector<Phase> phases;
    for (int i = 0; i < 15; ++i) {
        phases.push_back({4, 2, 18});
        phases.push_back({4, 2, 6});
    }
    RenderScaleController controller;
    const Outcome run = drive(controller, phases);
    EXPECT_LE(run.changes, 12);
    EXPECT_LT(run.scale, 1) << "heavy stretches keep coming";
}

// A CPU rasteriser says up front that a smaller picture costs it more: over-budget
// frames then leave the full size alone, before and after a fixed scale is let go.
TEST(RenderScaleController, ARendererWhoseDropsCannotPayKeepsTheFullSize) {
    RenderScaleController controller;
    controller.setDropsCanPay(false);
    EXPECT_EQ(drive(controller, {{30, 4.5, 12, 0, 7}}).changes, 0);
    controller.fix(0.7);
    controller.fix(std::nullopt);
    const Outcome run = drive(controller, {{30, 1, 60}});
    EXPECT_EQ(run.scale, 1);
    EXPECT_EQ(run.changes, 0);
    controller.setDropsCanPay(true);
    EXPECT_EQ(drive(controller, {{30, 2, 22, 0, 0.3}}).scale, 0.7) << "a GPU's drops are tried again";
}

TEST(RenderScaleController, TheBudgetIsTheTargetFrameRatesFrame) {
    RenderScaleController controller;
    // The same load settles at 0.7 when the target is 60 fps; here the budget is 33.3 ms.
    EXPECT_EQ(drive(controller, {{30, 2, 18}}, 30).scale, 1) << "20 ms fits a 30 fps frame";
}

TEST(RenderScaleController, AFixedScaleIgnoresTheFrames) {
    RenderScaleController controller;
    controller.fix(0.6);
    EXPECT_FALSE(controller.automatic());
    EXPECT_EQ(drive(controller, {{30, 1, 60}}).scale, 0.6);
    controller.fix(std::nullopt);
    EXPECT_TRUE(controller.automatic());
    EXPECT_EQ(controller.scale(), 1) << "automatic starts again from full size";
}

TEST(RenderScaleController, ParsesAutoOrAScaleFromHalfToOne) {
    // For refused texts the expected value is the 9 put in beforehand. It lies outside the
    // accepted range, so it can't be mistaken for a parsed scale, and "auto" has to clear it.
    const struct {
        const char* text;
        bool good;
        std::optional<double> fixed;
    } cases[] = {
        {"auto", true, std::nullopt}, {"1", true, 1},         {"0.5", true, 0.5},       {"0.75", true, 0.75},
        {"1.0", true, 1},             {"", false, 9},         {"0.49", false, 9},       {"1.01", false, 9},
        {"-0.5", false, 9},           {"+0.5", false, 9},     {"nan", false, 9},        {"inf", false, 9},
        {"5e-1", false, 9},           {"0.5x", false, 9},     {" 0.5", false, 9},       {"AUTO", false, 9},
        {"0..5", false, 9},           {".", false, 9},
    };
    for (const auto& c : cases) {
        std::optional<double> fixed = 9;  // left alone when refused
        EXPECT_EQ(RenderScaleController::parse(c.text, fixed), c.good) << '"' << c.text << '"';
        EXPECT_EQ(fixed, c.fixed) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace sl
