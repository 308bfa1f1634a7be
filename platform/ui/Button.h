#pragma once
// A UI button: when pressed while interactable, runs its bound operations in order.
#include <vector>

#include "core/OperationBinding.h"
#include "core/Reflect.h"

namespace sl {

class Button : public Component {
    SL_COMPONENT(Button)
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    const std::vector<OperationBinding>& onClick() const { return onClick_; }
    // A press: ignored unless the button is live and interactable.
    bool press();

private:
    bool interactable_ = true;
    std::vector<OperationBinding> onClick_;
};

}  // namespace sl
