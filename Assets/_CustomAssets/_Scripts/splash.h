#pragma once
// The boot scene: loads the menu in the background and lets it in after the
// boot delay, so the menu shows at the later of that delay and the end of loading.
#include "core/AsyncOperation.h"
#include "core/Reflect.h"

class splash : public sl::Component {
    SL_COMPONENT(splash)
public:
    void start() override;
    void loadScene();

private:
    sl::AsyncOperation sync;
};
