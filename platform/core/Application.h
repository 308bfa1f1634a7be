#pragma once
// The application as the game sees it: frame-rate target, quitting, and the
// interruptions a phone app lives with (see Engine::setInterrupted).
#include "Signal.h"

namespace sl {

class Application {
public:
    static int targetFrameRate();  // -1: the platform default
    static void setTargetFrameRate(int fps);
    static void quit();
    static bool isHeadless();
    static bool isInterrupted();
    // Told true when the application is interrupted, false when it has come back.
    static Signal<bool>& interruptions();
};

}  // namespace sl
