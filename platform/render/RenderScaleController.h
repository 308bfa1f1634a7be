#pragma once
// Picks the scale the 3D view is drawn at (a share of the window's width and height)
// from how long the presented frames take, so that a renderer which cannot hold the
// target frame rate at full size draws fewer pixels; the UI is always drawn at full size.
//
// It decides once per window of frames, from the window's 95th percentile of work:
// down when that has run over budget for a few windows in a row (a hitch of a second
// or less, another program's burst, is no reason to draw fewer pixels for the rest of
// the run), to the step a pixel-bound frame would need;
// up one step only after several windows in a row in which even a frame whose whole
// cost grew with its pixels would still fit well. A raise that has to be taken back
// soon after makes the next raise wait twice as long, so the scale settles instead of
// flickering between two steps. A drop that saves less than a tenth of the frame is
// taken back at once and never tried again in the run: there the pixels are not what
// the frame waits on (or the upscale costs what they save, as on a CPU rasteriser).
//
//   RenderScaleController scale;             // automatic, from 1
//   scale.add(workSeconds, 1.0 / 60);        // after every presented frame
//   draw the 3D view at scale.scale()
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sl {

class RenderScaleController {
public:
    static constexpr double lowest = 0.5;
    static constexpr std::array<double, 5> steps{1.0, 0.85, 0.7, 0.6, 0.5};
    static constexpr size_t windowFrames = 60;
    // Shares of the budget: over the first the scale drops, aiming at the second; it
    // rises only when the next step up is expected under the third.
    static constexpr double overBudget = 0.9, aim = 0.8, roomToRise = 0.7;
    static constexpr int firstHold = 2, longestHold = 32;  // windows before a raise
    static constexpr int soonAfterRaise = 4;               // windows
    static constexpr int overToDrop = 3;                   // windows in a row over budget before a drop
    static constexpr double leastSaving = 0.1;             // of the frame before a drop

    // "auto" leaves `fixed` empty; a number from `lowest` to 1 fixes it. False for
    // anything else (nothing is changed then).
    static bool parse(std::string_view text, std::optional<double>& fixed);

    // Empty: automatic, from full size again. A value: drawn at that scale whatever the frames take.
    void fix(std::optional<double> scale);
    // False from a renderer on which a smaller picture costs more than it saves (a CPU
    // rasteriser, where putting it into the window is a full-screen pass dearer than the
    // pixels it spares): the automatic scale then keeps the full size rather than find
    // that out with a second of slower frames in every run. Kept through fix(); true
    // lets drops be tried again.
    void setDropsCanPay(bool can);
    bool automatic() const { return !fixed_; }
    double scale() const { return fixed_ ? *fixed_ : steps[step_]; }

    // One presented frame: the time its work took and the time it had (1 / the
    // target frame rate), in seconds.
    void add(double workSeconds, double budgetSeconds);

private:
    void decide(double p95);
    void moveTo(size_t step);

    std::optional<double> fixed_;
    size_t step_ = 0;  // into steps
    std::vector<double> window_;
    double budget_ = 0;
    int goodWindows_ = 0;
    int overWindows_ = 0;
    int hold_ = firstHold;
    int windowsSinceRaise_ = -1;  // -1: no raise to take back
    double beforeDrop_ = 0;       // the p95 that made the last drop, until the window after it
    size_t droppedFrom_ = 0;
    bool dropsPay_ = true;
    bool dropsCanPay_ = true;
};

}  // namespace sl
