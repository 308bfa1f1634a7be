#pragma once
// The per-level numbers the level scene is dressed with. The engine has no data
// assets, so the table lives on a scene object of its own and is referenced like any
// component.
#include <vector>

#include "core/Reflect.h"

class LevelsData : public sl::Component {
    SL_COMPONENT(LevelsData)
public:
    // Entry i: the 1-based road texture number of the level with index i.
    std::vector<int> levelRoad;
};
