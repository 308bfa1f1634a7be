#pragma once
// A fail zone: counts the vehicle's entries on its own; two respawns, then the
// respawn offer, then the failed level.
#include "core/Handle.h"
#include "core/Reflect.h"

class failed : public sl::Component {
    SL_COMPONENT(failed)
public:
    void start() override;
    void onTriggerEnter(sl::Collider& other) override;

    sl::Handle<sl::GameObject> failpanel;

private:
    bool adbool1 = true;
    int failIndex = 0;
};
