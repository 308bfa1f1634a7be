#include "splash.h"

#include "core/SceneManager.h"
#include "core/Time.h"

SL_REGISTER_COMPONENT(splash)

void splash::reflect(sl::ClassBuilder<splash>& c) {
    c.state("sync", &splash::sync).op("loadScene", &splash::loadScene);
}

static constexpr float kBootDelay = 4;

void splash::start() {
    sl::Time::setTimeScale(1);
    sync = sl::SceneManager::loadSceneAsync("Main");
    sync.setAllowSceneActivation(false);
    invoke("loadScene", kBootDelay);
}

void splash::loadScene() { sync.setAllowSceneActivation(true); }
