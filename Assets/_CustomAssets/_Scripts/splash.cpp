/*
 * Starts loading the menu behind the boot screen, holds back its activation, and releases it from
 * a delayed `loadScene` call.
 */
#include "splash.h"

#include "core/ClassBuilder.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "store/ProgressStore.h"
#include "store/Store.h"
#include "ui/Text.h"

SL_REGISTER_COMPONENT(splash)

void splash::reflect(sl::ClassBuilder<splash>& c) {
    c.field("storeNotice", &splash::storeNotice).state("sync", &splash::sync).op("loadScene", &splash::loadScene);
}

static constexpr float kBootDelay = 4;

void splash::start() {
    showStoreProblem();
    // The time scale is global, so a value changed elsewhere is put back to normal here.
    sl::Time::setTimeScale(1);
    sync = sl::SceneManager::loadSceneAsync("Main");
    // Set straight after the load starts, so a quick load cannot switch scenes before `loadScene`
    // permits it.
    sync.setAllowSceneActivation(false);
    invoke("loadScene", kBootDelay);
}

void splash::loadScene() { sync.setAllowSceneActivation(true); }

void splash::showStoreProblem() {
    const sl::ProgressStore* store = sl::Store::current();
    if (!store || store->problem().empty() || !storeNotice) return;
    storeNotice->setText(store->problem());
    storeNotice->gameObject()->setActive(true);
}
