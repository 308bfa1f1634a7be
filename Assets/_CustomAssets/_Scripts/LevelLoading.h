#pragma once
// Turns the level scene, which holds every level, into the one level chosen in the
// menu.
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

class LevelLoading : public sl::Component {
    SL_COMPONENT(LevelLoading)
public:
    static sl::Handle<LevelLoading> instance;
    // The checkpoint a respawn returns to; empty at every load of the level scene.
    static sl::Handle<sl::GameObject> checkPoint;

    void awake() override;
    void start() override;

    void loadPlayer();
    void levelProgressionAnalytics(int index);
    void player2Analytics();
    void player3Analytics();
    void player4Analytics();

private:
    std::vector<sl::Handle<sl::GameObject>> levels;
    std::vector<sl::Handle<sl::GameObject>> startCubes;
    std::vector<sl::Handle<sl::GameObject>> playerCars;

    sl::Handle<sl::GameObject> player;

    int openedLevel = 0;
    int playerCar = 0;
};
