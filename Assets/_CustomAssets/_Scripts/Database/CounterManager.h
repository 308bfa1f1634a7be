#pragma once
// Usage counters: buttons count what the player uses, each counter a store key.
#include <string>

#include "core/Reflect.h"

class CounterManager : public sl::Component {
    SL_COMPONENT(CounterManager)
public:
    void count(std::string key);
};
