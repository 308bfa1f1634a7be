#pragma once
// The settings panel's component: the process-wide sound switches.
#include "core/Reflect.h"

class Controls : public sl::Component {
    SL_COMPONENT(Controls)
public:
    // Effects and music; false until the first menu start of the run.
    static bool isFX;
    static bool isSound;
};
