#pragma once
// What a frame in a page cost, for the render scale. A page presents when control goes
// back to the browser, which draws later in its GPU process: the page's thread sees
// only the commands it handed over. While the browser keeps the frame rate, a frame
// costs the slower of the page's thread and the GPU's own time (timer queries, where the
// browser has them); when frames come further apart than `missedFrames` budgets,
// something the frame cannot see held it up (a software rasteriser in the GPU process,
// whose timer queries see only the commands), and the time between frames is the cost.
// A drop the pixels were not to blame for, the render scale takes back by its own rule.
namespace sl {

class PageFrameCost {
public:
    static constexpr double missedFrames = 1.25;

    // Seconds, all of them; intervalSeconds 0 for the first frame.
    static double of(double cpuSeconds, double gpuSeconds, double intervalSeconds, double budgetSeconds);
};

}  // namespace sl
