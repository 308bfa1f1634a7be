/*
 * Charges a frame its interval when that passes 1.25 budgets (20 ms for 16), otherwise the slower
 * processor's time.
 */
#include "render/PageFrameCost.h"

#include <algorithm>

namespace sl {

double PageFrameCost::of(double cpuSeconds, double gpuSeconds, double intervalSeconds, double budgetSeconds) {
    if (intervalSeconds > missedFrames * budgetSeconds) return intervalSeconds;
    return std::max(cpuSeconds, gpuSeconds);
}

}  // namespace sl
