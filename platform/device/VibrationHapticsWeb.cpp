/*
 * Turns a pulse's strength into a vibration length for the browser.
 */
#include "device/VibrationHaptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace sl {

void VibrationHaptics::pulse(double strength, int milliseconds) {
    // Strength 0.5 for 120 ms gives 60 ms; 0.05 for 100 ms gives 5, raised to 10.
    const int ms = std::max(shortestMs, int(std::lround(strength * milliseconds)));
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate($0);
        Module.stuntlineVibrations = (Module.stuntlineVibrations || 0) + 1;
    }, ms);
}

}  // namespace sl
