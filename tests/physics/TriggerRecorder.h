#pragma once
// Writes down every trigger event its object's components get, as
// "enter OTHER_OBJECT COLLIDER_CLASS OTHER_TAG" (or "exit ..."), and can act on the
// first enter the way game code might: switch its own object off or destroy it.
#include <string>
#include <vector>

#include "core/Reflect.h"

namespace sl::test {

class TriggerRecorder : public Component {
    SL_COMPONENT(TriggerRecorder)
public:
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    std::vector<std::string> events;
    bool deactivateOnEnter = false;
    bool destroyOnEnter = false;

private:
    void note(const char* what, Collider& other);
};

}  // namespace sl::test
