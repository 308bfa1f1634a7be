// A frame's cost in a page, alone and as the render scale's input: a page whose
// GPU process cannot keep up must be seen as over budget although the page's thread
// and the timer queries see next to nothing.
#include "render/PageFrameCost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/RenderScaleController.h"

namespace sl {
namespace {

constexpr double budget = 1.0 / 60;

TEST(PageFrameCostTest, TheSlowerSideWhileTheRateHoldsTheIntervalWhenItDoesNot) {
    struct Case {
        const char* what;
        double cpu, gpu, interval, cost;
    };
    const Case cases[] = {
        {"the page's thread is slower", 0.012, 0.004, budget, 0.012},
        {"the GPU is slower", 0.002, 0.014, budget, 0.014},
        {"the first frame has no interval", 0.003, 0, 0, 0.003},
        {"a little late is still the rate", 0.001, 0.001, 1.2 * budget, 0.001},
        {"frames missed: the time between them", 0.001, 0.001, 0.035, 0.035},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PageFrameCost::of(c.cpu, c.gpu, c.interval, budget), c.cost) << c.what;
}

// A page on a software rasteriser: the GPU process draws for a fixed part plus a part
// that grows with the pixels, the page's thread and the timer queries see under a
// millisecond, and the browser shows a frame when the GPU process is done.
double runPage(double fixedMs, double pixelMs, double seconds) {
    RenderScaleController scale;
    for (double t = 0; t < seconds;) {
        const double s = scale.scale();
        const double interval = std::max(budget, (fixedMs + pixelMs * s * s) / 1000);
        scale.add(PageFrameCost::of(0.0006, 0.0004, interval, budget), budget);
        t += interval;
    }
    return scale.scale();
}

TEST(PageFrameCostTest, APageBoundByItsPixelsDrawsFewerAndOneThatKeepsUpDoesNot) {
    EXPECT_LT(runPage(4, 26, 30), 1.0) << "30 ms frames, most of them pixels";
    EXPECT_EQ(runPage(2, 10, 30), 1.0) << "12 ms frames keep the rate";
}

}  // namespace
}  // namespace sl
