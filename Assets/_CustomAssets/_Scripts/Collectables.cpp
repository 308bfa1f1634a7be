/*
 * Reacts to what a vehicle drives through, told apart by tag. A coin raises GamePlay's shared
 * count, refreshes its readout and loses its mesh at once, while the object stays active until the
 * delayed destroy(). A checkpoint is handed to LevelLoading through its static checkPoint.
 */
#include "Collectables.h"

#include "GamePlay.h"
#include "LevelLoading.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/World.h"
#include "physics/Collider.h"
#include "render/MeshRenderer.h"

SL_REGISTER_COMPONENT(Collectables)

sl::Handle<Collectables> Collectables::instance;

void Collectables::reflect(sl::ClassBuilder<Collectables>& c) {
    c.field("winParticle", &Collectables::winParticle)
        .field("finishCam", &Collectables::finishCam)
        .state("destroyObject", &Collectables::destroyObject)
        .staticField("instance", &Collectables::instance)
        .op("destroy", &Collectables::destroy);
}

// How long a picked-up coin stays in the scene with its pick-up effect.
static constexpr float kCoinHideDelay = 0.5f;

void Collectables::start() { instance = this; }

void Collectables::onTriggerEnter(sl::Collider& other) {
    sl::GameObject* object = other.gameObject();
    if (object->compareTag("Coin"))
        collectCoin(*object);
    else if (object->compareTag("CheckPoint"))
        passCheckPoint(*object);
}

void Collectables::collectCoin(sl::GameObject& coin) {
    // Saturating, so the count stops at the int limit instead of wrapping. It must come before
    // setCollectableValue(), which reads the new count.
    GamePlay::collectableValue = sl::saturatingAdd(GamePlay::collectableValue, 1);
    if (GamePlay::instance) GamePlay::instance->setCollectableValue();
    // Only the mesh goes now: deactivating the whole coin would hide its effect child too.
    if (auto* renderer = coin.getComponent<sl::MeshRenderer>()) renderer->setEnabled(false);
    if (coin.childCount() > 0) coin.child(0)->setActive(true);
    destroyObject = &coin;
    invoke("destroy", kCoinHideDelay);
}

void Collectables::passCheckPoint(sl::GameObject& checkPoint) {
    LevelLoading::checkPoint = &checkPoint;
    // Only the first child goes; the checkpoint itself must stay, as LevelLoading now points to
    // it.
    if (checkPoint.childCount() > 0) sl::World::destroy(*checkPoint.child(0));
}

void Collectables::destroy() {
    if (destroyObject) destroyObject->setActive(false);
}
