#include "render/RenderScaleController.h"

#include <algorithm>

#include "core/NumberText.h"
#include "render/FrameTimes.h"

namespace sl {

namespace {

double squared(double x) { return x * x; }

}  // namespace

bool RenderScaleController::parse(std::string_view text, std::optional<double>& fixed) {
    if (text == "auto") {
        fixed.reset();
        return true;
    }
    // Plain decimals only: no sign, exponent, "inf" or "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return false;
    double value = 0;
    if (!NumberText::parse(text, value) || value < lowest || value > 1) return false;
    fixed = value;
    return true;
}

void RenderScaleController::fix(std::optional<double> scale) {
    fixed_ = scale;
    step_ = 0;
    window_.clear();
    goodWindows_ = 0;
    overWindows_ = 0;
    hold_ = firstHold;
    windowsSinceRaise_ = -1;
    beforeDrop_ = 0;
    dropsPay_ = dropsCanPay_;
}

void RenderScaleController::setDropsCanPay(bool can) {
    dropsCanPay_ = can;
    dropsPay_ = can;
}

void RenderScaleController::add(double workSeconds, double budgetSeconds) {
    if (fixed_ || !(budgetSeconds > 0)) return;
    // A new target frame rate (the menu's, a level's) starts the count again.
    if (budgetSeconds != budget_) {
        window_.clear();
        budget_ = budgetSeconds;
    }
    window_.push_back(workSeconds);
    if (window_.size() < windowFrames) return;
    const double p95 = FrameTimes::percentile(window_, 0.95);
    window_.clear();
    decide(p95);
}

void RenderScaleController::decide(double p95) {
    if (windowsSinceRaise_ >= 0) ++windowsSinceRaise_;
    if (beforeDrop_ > 0) {
        const bool paid = p95 < beforeDrop_ * (1 - leastSaving);
        beforeDrop_ = 0;
        if (!paid) {
            dropsPay_ = false;
            moveTo(droppedFrom_);
            return;
        }
    }
    const double now = steps[step_];
    if (p95 > overBudget * budget_) {
        goodWindows_ = 0;
        if (++overWindows_ < overToDrop || step_ + 1 == steps.size() || !dropsPay_) return;
        // Down to where the frame would fit if all of its cost were pixels; if not all
        // of it is, the windows after say so and it goes on down.
        size_t to = step_ + 1;
        while (to + 1 < steps.size() && p95 * squared(steps[to] / now) > aim * budget_) ++to;
        if (windowsSinceRaise_ >= 0 && windowsSinceRaise_ <= soonAfterRaise) hold_ = std::min(hold_ * 2, longestHold);
        windowsSinceRaise_ = -1;
        beforeDrop_ = p95;
        droppedFrom_ = step_;
        moveTo(to);
        return;
    }
    overWindows_ = 0;
    if (step_ == 0) return;
    // Up only when the frame would fit at the next step even if all its cost grew with the pixels.
    if (p95 * squared(steps[step_ - 1] / now) > roomToRise * budget_) {
        goodWindows_ = 0;
        return;
    }
    if (++goodWindows_ < hold_) return;
    moveTo(step_ - 1);
    windowsSinceRaise_ = 0;
}

void RenderScaleController::moveTo(size_t step) {
    step_ = step;
    goodWindows_ = 0;
    overWindows_ = 0;
}

}  // namespace sl
