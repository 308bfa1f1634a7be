#pragma once
// On every drivable vehicle: counts the coins it runs over and remembers the last
// checkpoint it passed.
#include "core/Handle.h"
#include "core/Reflect.h"

class Collectables : public sl::Component {
    SL_COMPONENT(Collectables)
public:
    // The one on the active vehicle: the Collectables that started last.
    static sl::Handle<Collectables> instance;

    void start() override;
    void onTriggerEnter(sl::Collider& other) override;
    // Hides the coin waiting in destroyObject; runs as a delayed call.
    void destroy();

    sl::Handle<sl::GameObject> winParticle;
    // The pose the camera cuts to at the finish.
    sl::Handle<sl::GameObject> finishCam;

private:
    void collectCoin(sl::GameObject& coin);
    void passCheckPoint(sl::GameObject& checkPoint);

    // One slot only: a second coin within the delay takes the first one's place.
    sl::Handle<sl::GameObject> destroyObject;
};
