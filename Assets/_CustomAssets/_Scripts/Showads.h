#pragma once
// Calls its operation once, Timer scaled seconds after its scene starts.
#include "core/Reflect.h"

class Showads : public sl::Component {
    SL_COMPONENT(Showads)
public:
    void start() override;
    void showads();

private:
    float Timer = 0;
};
