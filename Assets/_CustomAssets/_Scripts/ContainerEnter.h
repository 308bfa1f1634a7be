#pragma once
// An enclosed section: the chase camera comes down close to the vehicle inside it.
#include "core/Reflect.h"

class ContainerEnter : public sl::Component {
    SL_COMPONENT(ContainerEnter)
public:
    void onTriggerEnter(sl::Collider& other) override;
    void onTriggerExit(sl::Collider& other) override;
};
