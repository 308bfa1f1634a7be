#pragma once
// While a level is driven, the screen stays awake (ScreenAwake); paused, won, failed
// or left, it may dim again. Looked at once a frame, from the frame's end.
#include "core/Connection.h"

namespace sl {
class Engine;
}

class DrivingKeepsAwake {
public:
    explicit DrivingKeepsAwake(sl::Engine& engine);
    ~DrivingKeepsAwake();  // lets the screen dim again
    DrivingKeepsAwake(const DrivingKeepsAwake&) = delete;
    DrivingKeepsAwake& operator=(const DrivingKeepsAwake&) = delete;

private:
    sl::Engine& engine_;
    sl::Connection hook_;
};
