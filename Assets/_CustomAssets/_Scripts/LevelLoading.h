#pragma once
// Turns the level scene, which holds every level, into the one level chosen in the
// menu: places the chosen vehicle, runs the start and finish camera sequences and
// puts the vehicle back after a fall.
#include <memory>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class Material;
class Rigidbody;
class Text;
}  // namespace sl
class LevelsData;
class RespawnFlash;

class LevelLoading : public sl::Component {
    SL_COMPONENT(LevelLoading)
public:
    static sl::Handle<LevelLoading> instance;
    // The checkpoint a respawn returns to; empty at every load of the level scene.
    static sl::Handle<sl::GameObject> checkPoint;

    void awake() override;
    void start() override;

    void loadPlayer();
    void freezePlayer();
    void unfreezePlayer();
    void closeDemo();
    // The first level's demo panel is up: it covers the controls.
    bool demoShowing() const;

    // Camera sequences.
    void playStartAnim();
    sl::Routine moveCam(float wait);
    void SkipButtonCamAnim();
    sl::Routine enableStartCam();
    void activateContainerCam();
    void deactivateContainerCam();
    void levelWin();
    sl::Routine levelWinAnim();
    // The level has ended: the hints on the driving controls go with them.
    void hideSteeringHints();

    void respawnPlayer();
    sl::Routine respawnRoutine();

    void levelProgressionAnalytics(int index);
    void player2Analytics();
    void player3Analytics();
    void player4Analytics();

    // Scene-configured.
    std::vector<sl::Handle<sl::GameObject>> levels;
    std::vector<sl::Handle<sl::GameObject>> startCubes;
    std::vector<sl::Handle<sl::GameObject>> startAnimCubes;
    std::vector<sl::Handle<sl::GameObject>> playerCars;
    // The material every road surface wears; its main texture is the level's.
    std::shared_ptr<sl::Material> roadMat;
    std::vector<std::string> roadTexture;
    sl::Handle<sl::GameObject> mainCam;
    sl::Handle<sl::GameObject> mainCamSub;
    sl::Handle<sl::GameObject> startCam;
    sl::Handle<sl::GameObject> SkipButton;
    sl::Handle<sl::GameObject> GamePlayBtn;
    sl::Handle<sl::GameObject> startPanel;
    sl::Handle<sl::Text> levelTxt;
    sl::Handle<sl::GameObject> demoPanel;
    sl::Handle<sl::GameObject> leftBtn;
    sl::Handle<sl::GameObject> rightBtn;
    sl::Handle<sl::GameObject> steering;
    sl::Handle<LevelsData> levelRoad;
    // Covers the car being put back; the start panel belongs to the level's start.
    sl::Handle<RespawnFlash> respawnFlash;

private:
    void dressRoad();
    void showDrivingOverlay();
    void showSteeringHints();
    void setChaseOffset(float distance, float height);
    void stopChasing();
    void switchOnDrivingView();
    sl::Rigidbody* playerBody() const;
    void putPlayerAtRest();
    void flashRespawn();
    sl::GameObject* startCube() const;
    sl::GameObject* flyPoint(int index) const;

    sl::Handle<sl::GameObject> player;
    float dist = 0;
    int openedLevel = 0;
    int playerCar = 0;
    int startIndex = 0;
};
