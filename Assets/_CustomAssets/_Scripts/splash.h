#pragma once
// The boot scene: loads the menu in the background and lets it in after the
// boot delay, so the menu shows at the later of that delay and the end of loading.
// When the saved progress could not be read, it tells the player so meanwhile.
#include "core/AsyncOperation.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Text;
}

class splash : public sl::Component {
    SL_COMPONENT(splash)
public:
    void start() override;
    void loadScene();

private:
    void showStoreProblem();

    sl::Handle<sl::Text> storeNotice;  // hidden unless the progress store had a problem
    sl::AsyncOperation sync;
};
