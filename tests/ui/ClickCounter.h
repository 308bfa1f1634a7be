#pragma once
// What the test buttons are bound to: it adds up the arguments of its clicks.
#include "core/Reflect.h"

namespace sl::test {

class ClickCounter : public Component {
    SL_COMPONENT(ClickCounter)
public:
    void add(int amount) { total_ += amount; }
    int total() const { return total_; }
    void reset() { total_ = 0; }

private:
    int total_ = 0;
};

}  // namespace sl::test
