#pragma once
// Counts the trigger events its object gets, by the other object's name.
#include <map>
#include <string>

#include "core/Reflect.h"

namespace sl::test {

class TriggerLog : public Component {
    SL_COMPONENT(TriggerLog)
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    std::map<std::string, int> entered, left;
};

}  // namespace sl::test
