/*
 * Advances real and scaled time once per frame; an overlong frame counts fully in real time but is
 * capped before scaling.
 */
#include "FrameClock.h"

#include <algorithm>
#include <cmath>

namespace sl {

void FrameClock::advance(double realSeconds) {
    realDelta_ = std::max(0.0, realSeconds);
    delta_ = std::min(realDelta_, maxScaledDelta) * timeScale_;
    scaled_ += delta_;
    real_ += realDelta_;
    ++frame_;
}

bool FrameClock::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) return false;
    timeScale_ = scale;
    return true;
}

}  // namespace sl
