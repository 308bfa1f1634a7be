/*
 * Sets up the chosen level with its road, vehicle and opening camera, hands the driving over to
 * GamePlay, and later handles the chase camera, the finish and respawns. awake() settles
 * openedLevel, which start() and loadPlayer() use to pick the level, the start cube and the
 * opening. The first level gets a fly-through run by moveCam(), the others the shorter
 * enableStartCam(); both end in showDrivingOverlay(). Timed sequences are routines, and those of
 * the fly-through share startIndex and the camera's position as their progress.
 */
#include "LevelLoading.h"

#include <string>

#include "Collectables.h"
#include "GamePlay.h"
#include "LevelsData.h"
#include "PlayerProgress.h"
#include "RespawnFlash.h"
#include "SceneSteps.h"
#include "analytics/Analytics.h"
#include "core/Application.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/Math.h"
#include "core/Time.h"
#include "physics/Rigidbody.h"
#include "render/Camera.h"
#include "render/MaterialCodec.h"
#include "store/Store.h"
#include "tween/Tween.h"
#include "ui/Text.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/SteeringSettings.h"

SL_REGISTER_COMPONENT(LevelLoading)

sl::Handle<LevelLoading> LevelLoading::instance;
// Static, so it is not tied to one load of the scene: awake() empties it, and while it is empty
// respawnPlayer() goes back to the start cube.
sl::Handle<sl::GameObject> LevelLoading::checkPoint;

void LevelLoading::reflect(sl::ClassBuilder<LevelLoading>& c) {
    // The registered names are strings of their own: renaming a member in C++ does not change
    // them.
    c.field("levels", &LevelLoading::levels)
        .field("startCubes", &LevelLoading::startCubes)
        .field("startAnimCubes", &LevelLoading::startAnimCubes)
        .field("playerCars", &LevelLoading::playerCars)
        .field("roadMat", &LevelLoading::roadMat)
        .field("roadTexture", &LevelLoading::roadTexture)
        .field("mainCam", &LevelLoading::mainCam)
        .field("mainCamSub", &LevelLoading::mainCamSub)
        .field("startCam", &LevelLoading::startCam)
        .field("SkipButton", &LevelLoading::SkipButton)
        .field("GamePlayBtn", &LevelLoading::GamePlayBtn)
        .field("startPanel", &LevelLoading::startPanel)
        .field("levelTxt", &LevelLoading::levelTxt)
        .field("demoPanel", &LevelLoading::demoPanel)
        .field("leftBtn", &LevelLoading::leftBtn)
        .field("rightBtn", &LevelLoading::rightBtn)
        .field("steering", &LevelLoading::steering)
        .field("levelRoad", &LevelLoading::levelRoad)
        .field("respawnFlash", &LevelLoading::respawnFlash)
        .state("player", &LevelLoading::player)
        .state("dist", &LevelLoading::dist)
        .state("openedLevel", &LevelLoading::openedLevel)
        .state("playerCar", &LevelLoading::playerCar)
        .state("startIndex", &LevelLoading::startIndex)
        .staticField("instance", &LevelLoading::instance)
        .staticField("checkPoint", &LevelLoading::checkPoint)
        .op("loadPlayer", &LevelLoading::loadPlayer)
        .op("freezePlayer", &LevelLoading::freezePlayer)
        .op("unfreezePlayer", &LevelLoading::unfreezePlayer)
        .op("closeDemo", &LevelLoading::closeDemo)
        .op("playStartAnim", &LevelLoading::playStartAnim)
        .op("moveCam", &LevelLoading::moveCam)
        .op("SkipButtonCamAnim", &LevelLoading::SkipButtonCamAnim)
        .op("enableStartCam", &LevelLoading::enableStartCam)
        .op("activateContainerCam", &LevelLoading::activateContainerCam)
        .op("deactivateContainerCam", &LevelLoading::deactivateContainerCam)
        .op("levelWin", &LevelLoading::levelWin)
        .op("levelWinAnim", &LevelLoading::levelWinAnim)
        .op("respawnPlayer", &LevelLoading::respawnPlayer)
        .op("respawnRoutine", &LevelLoading::respawnRoutine)
        .op("levelProgressionAnalytics", &LevelLoading::levelProgressionAnalytics)
        .op("player2Analytics", &LevelLoading::player2Analytics)
        .op("player3Analytics", &LevelLoading::player3Analytics)
        .op("player4Analytics", &LevelLoading::player4Analytics);
}

static constexpr int kLevelFrameRate = 60;
// The intro camera's speed (units per scaled second) and how near counts as arrived.
static constexpr float kFlySpeed = 30;
// At 60 frames a second the camera covers 30 / 60 = 0.5 units a step, about this distance.
static constexpr float kArrivedDistance = 0.5f;
// Ends on the next frame: the fly-through's pause between two steps.
static constexpr double kStepWait = 0.001;
// Chase camera offsets inside and outside an enclosed section.
static constexpr float kContainerDistance = 6;
static constexpr float kContainerHeight = 2;  // above the car's tail, so the cabin shows; under any roof
static constexpr float kOpenHeight = 3;
// The end of the fly-through: the start panel shows, its tween plays after a moment,
// and the panel stays up until the player has the view for a while.
static constexpr double kFlyEndTweenDelay = 0.3;
static constexpr double kFlyEndPanelTime = 2;
// The start without a fly-through: the same panel, a little slower.
static constexpr double kStartCamTweenDelay = 0.6;
static constexpr double kStartCamPanelTime = 1;
// How long the finish pose holds before the vehicle stops.
static constexpr double kFinishPoseTime = 1;
// A respawn at a checkpoint: the flash covers the view a moment before the move, then
// the vehicle is held still on its checkpoint until the physics has settled it there.
static constexpr double kRespawnCoverTime = 0.2;
static constexpr double kRespawnHoldTime = 0.7;
static constexpr sl::AxisLock kRespawnHold = sl::AxisLock::All;
static constexpr sl::AxisLock kFree = sl::AxisLock::None;

// Moves the object without touching a body's velocity, so a respawn also needs putPlayerAtRest().
// Scale is left alone.
static void takePose(sl::GameObject& object, const sl::GameObject& pose) {
    object.setPosition(pose.position());
    object.setEulerAngles(pose.eulerAngles());
}

static void playTween(const sl::Handle<sl::GameObject>& object, bool fromStart) {
    // A missing object or one without a tween is passed over, so a panel without an animation
    // still shows and hides.
    if (!object) return;
    if (auto* tween = object->getComponent<sl::Tween>()) fromStart ? tween->restart() : tween->play();
}

// Gives null for an index outside the list as well as for an empty slot, so callers have one case
// to test. Saved progress can name a level or vehicle that this scene's lists do not hold.
template <class T>
static T* entry(const std::vector<sl::Handle<T>>& list, int index) {
    return index >= 0 && index < int(list.size()) ? list[index].get() : nullptr;
}

void LevelLoading::awake() {
    sl::Application::setTargetFrameRate(kLevelFrameRate);
    checkPoint = nullptr;
    // Progress counts levels from 1, the lists here from 0: level 3 is index 2. This must come
    // before dressRoad(), which reads it.
    openedLevel = PlayerProgress::current().openedLevel(int(levels.size())) - 1;
    dressRoad();
}

// Finds the texture in two steps: the level's index gives a number, and that number, counted from
// 1, gives the texture. For level 3, a number of 4 at index 2 picks roadTexture[3]. When a step
// fails it logs the reason and leaves the material as it was.
void LevelLoading::dressRoad() {
    const std::vector<int>* numbers = levelRoad ? &levelRoad->levelRoad : nullptr;
    if (!numbers || openedLevel < 0 || openedLevel >= int(numbers->size())) {
        sl::DebugLog::error("no road texture number for level " + std::to_string(openedLevel + 1));
        return;
    }
    const int r = (*numbers)[openedLevel];
    if (r < 1 || r > int(roadTexture.size())) {
        sl::DebugLog::error("road texture " + std::to_string(r) + " of level " + std::to_string(openedLevel + 1) +
                            " is not in roadTexture");
        return;
    }
    if (!roadMat) {
        sl::DebugLog::error("no road material to dress");
        return;
    }
    roadMat->setMainTexture(roadTexture[r - 1]);
}

void LevelLoading::start() {
    instance = this;
    // The time scale is global, so a value set before this scene would otherwise carry on into the
    // level.
    sl::Time::setTimeScale(1);
    // Has to be known before loadPlayer(), which picks the vehicle and its analytics event by it.
    playerCar = PlayerProgress::current().vehicle(int(playerCars.size()));
    sl::DebugLog::log("Level - " + std::to_string(openedLevel));
    if (sl::GameObject* level = entry(levels, openedLevel))
        level->setActive(true);
    else
        sl::DebugLog::error("no level " + std::to_string(openedLevel + 1) + " in this scene");
    if (levelTxt) levelTxt->setText(std::to_string(openedLevel + 1));
    loadPlayer();
    levelProgressionAnalytics(1);
}

// Null when the level has no start cube: loadPlayer() then leaves the vehicle where the scene put
// it, and a respawn without a checkpoint does nothing.
sl::GameObject* LevelLoading::startCube() const { return entry(startCubes, openedLevel); }
sl::GameObject* LevelLoading::flyPoint(int index) const { return entry(startAnimCubes, index); }

void LevelLoading::loadPlayer() {
    sl::GameObject* car = entry(playerCars, playerCar);
    if (!car) {
        sl::DebugLog::error("no vehicle " + std::to_string(playerCar) + " in this scene");
        return;
    }
    // Set only once a vehicle is found; the freeze and respawn code tests player and does nothing
    // without it.
    player = car;
    // Posed before it is switched on, so the vehicle is never active at its old place in the
    // scene.
    if (sl::GameObject* cube = startCube()) takePose(*car, *cube);
    car->setActive(true);
    if (openedLevel == 0)
        playStartAnim();
    else
        startRoutine(enableStartCam());
    SceneSteps::show(mainCam, true);
    // The events count vehicles from 1, so index 1 reports as Player2. Index 0 sends none.
    switch (playerCar) {
        case 1: player2Analytics(); break;
        case 2: player3Analytics(); break;
        case 3: player4Analytics(); break;
        default: break;
    }
}

sl::Rigidbody* LevelLoading::playerBody() const { return player ? player->getComponent<sl::Rigidbody>() : nullptr; }

void LevelLoading::freezePlayer() {
    // A kinematic body is no longer moved by forces, gravity or collisions, so the vehicle stays
    // put until unfreezePlayer().
    if (auto* body = playerBody()) body->setKinematic(true);
}

void LevelLoading::unfreezePlayer() {
    if (auto* body = playerBody()) body->setKinematic(false);
}

void LevelLoading::closeDemo() { SceneSteps::show(demoPanel, false); }

bool LevelLoading::demoShowing() const { return SceneSteps::showing(demoPanel); }

// ---- Camera sequences ----

void LevelLoading::playStartAnim() {
    sl::GameObject* first = flyPoint(0);
    // All checks come before the first change, so a scene set up incompletely does not end up with
    // a start camera that goes nowhere.
    if (!first || startAnimCubes.size() < 2 || !startCam) {
        sl::DebugLog::error("the intro fly-through needs startCam and at least two points");
        return;
    }
    takePose(*startCam, *first);
    startCam->setActive(true);
    // The camera already stands on the first point, so the index moves on before the chain begins.
    // The first step waits a second, which holds the opening view.
    startIndex += 1;
    startRoutine(moveCam(1));
    SceneSteps::show(SkipButton, true);
    SceneSteps::show(GamePlayBtn, false);
}

// Does one step of the flight and then starts a new run of itself, so a single run either moves
// the camera, moves on to the next point, or plays the ending. The wait is 1 for the opening hold
// and 0 between steps.
sl::Routine LevelLoading::moveCam(float wait) {
    co_await sl::waitSeconds(wait);
    sl::GameObject* target = flyPoint(startIndex);
    if (!target || !startCam) co_return;
    dist = sl::distance(startCam->position(), target->position());
    if (dist > kArrivedDistance) {
        // moveTowards does not overshoot, so a slow frame with a large step lands on the point
        // instead of swinging past it.
        startCam->setPosition(sl::moveTowards(startCam->position(), target->position(), kFlySpeed * sl::Time::deltaTime()));
        co_await sl::waitSeconds(kStepWait);
        startRoutine(moveCam(0));
        co_return;
    }
    // Only the arrival at the last point gets past this block; each earlier one just picks the
    // next target.
    if (startIndex < int(startAnimCubes.size()) - 1) {
        startIndex += 1;
        co_await sl::waitSeconds(kStepWait);
        startRoutine(moveCam(0));
        co_return;
    }
    // The ending: the panel covers the change from the flying camera to the driving view, and the
    // controls come up after it has gone. From the last arrival to the overlay the waits add up to
    // 0.3 + 2 = 2.3 s.
    SceneSteps::show(startPanel, true);
    co_await sl::waitSeconds(kFlyEndTweenDelay);
    playTween(startPanel, false);
    SceneSteps::show(startCam, false);
    SceneSteps::show(SkipButton, false);
    SceneSteps::show(GamePlayBtn, true);
    switchOnDrivingView();
    co_await sl::waitSeconds(kFlyEndPanelTime);
    SceneSteps::show(startPanel, false);
    showDrivingOverlay();
    showSteeringHints();
    SceneSteps::show(demoPanel, true);
}

void LevelLoading::SkipButtonCamAnim() {
    // Jumping to the point before the last keeps the final stretch of the flight: with six points
    // the camera is put on index 4, counts as arrived there and flies on to index 5. With fewer
    // than two points the index is negative, flyPoint() gives null and nothing happens.
    const int secondToLast = int(startAnimCubes.size()) - 2;
    sl::GameObject* point = flyPoint(secondToLast);
    if (!point || !startCam) return;
    startIndex = secondToLast;
    startCam->setPosition(point->position());
    SceneSteps::show(SkipButton, false);
    SceneSteps::show(GamePlayBtn, true);
    startRoutine(moveCam(0));
}

sl::Routine LevelLoading::enableStartCam() {
    // There is no flight to wait for, so the driving view is on from the beginning, behind the
    // panel. The overlay follows after waits of 0.6 + 1 = 1.6 s.
    switchOnDrivingView();
    SceneSteps::show(startPanel, true);
    co_await sl::waitSeconds(kStartCamTweenDelay);
    playTween(startPanel, false);
    co_await sl::waitSeconds(kStartCamPanelTime);
    SceneSteps::show(startPanel, false);
    showDrivingOverlay();
}

void LevelLoading::switchOnDrivingView() {
    if (!mainCamSub) return;
    // Enables the camera component and not its object; loadPlayer() shows mainCam itself
    // separately.
    if (auto* camera = mainCamSub->getComponent<sl::Camera>()) camera->setEnabled(true);
}

void LevelLoading::showDrivingOverlay() {
    if (!GamePlay::instance) return;
    SceneSteps::show(GamePlay::instance->gamePlay, true);
    // Called after the overlay is shown, because it tells GamePlay just that, and GamePlay may
    // have to start the level paused.
    GamePlay::instance->drivingHandedOver();
}

void LevelLoading::showSteeringHints() {
    const bool tilt = sl::SteeringSettings::tilt();
    const bool wheel = sl::SteeringSettings::wheel();
    // Tilt wins when both settings are on: it needs no on-screen control, so nothing is shown.
    // With neither on, the two arrow buttons show; with the wheel alone, the steering wheel.
    if (!tilt && !wheel) {
        SceneSteps::show(leftBtn, true);
        SceneSteps::show(rightBtn, true);
    } else if (wheel && !tilt) {
        SceneSteps::show(steering, true);
    }
}

void LevelLoading::hideSteeringHints() {
    // Hides all three, whichever was shown, so it does not depend on the steering settings being
    // the same as when the hints came up.
    SceneSteps::show(leftBtn, false);
    SceneSteps::show(rightBtn, false);
    SceneSteps::show(steering, false);
}

// Inside and outside differ in height alone, 2 against 3; the distance stays 6.
void LevelLoading::activateContainerCam() { setChaseOffset(kContainerDistance, kContainerHeight); }
void LevelLoading::deactivateContainerCam() { setChaseOffset(kContainerDistance, kOpenHeight); }

void LevelLoading::setChaseOffset(float distance, float height) {
    auto* chase = mainCam ? mainCam->getComponent<sl::ChaseCamera>() : nullptr;
    if (!chase) return;
    chase->setDistance(distance);
    chase->setHeight(height);
}

void LevelLoading::stopChasing() {
    if (auto* chase = mainCam ? mainCam->getComponent<sl::ChaseCamera>() : nullptr) chase->setEnabled(false);
}

void LevelLoading::levelWin() { startRoutine(levelWinAnim()); }

sl::Routine LevelLoading::levelWinAnim() {
    // The chase camera has to stop first, or it would go on steering mainCam away from the finish
    // pose set below.
    stopChasing();
    hideSteeringHints();
    sl::GameObject* pose = Collectables::instance ? Collectables::instance->finishCam.get() : nullptr;
    // Without a finish camera the view stays where the chase left it, and the rest of the win goes
    // on as usual.
    if (mainCam && pose) takePose(*mainCam, *pose);
    co_await sl::waitSeconds(kFinishPoseTime);
    // Frozen only after the pose has held, so the vehicle can still roll on for a second in the
    // finish view.
    freezePlayer();
}

// ---- Respawn ----

// A car put back comes to rest there: whatever way it was falling or sliding, and
// however it was spinning, is not carried onto the road.
void LevelLoading::putPlayerAtRest() {
    sl::Rigidbody* body = playerBody();
    if (!body) return;
    body->setVelocity(sl::Vec3(0));
    body->setAngularVelocity(sl::Vec3(0));
}

void LevelLoading::flashRespawn() {
    if (respawnFlash) respawnFlash->play();
}

void LevelLoading::respawnPlayer() {
    // A checkpoint needs the timed routine with its cover and hold; the start cube is a plain move
    // within this call, with the flash started right after it.
    if (checkPoint) {
        startRoutine(respawnRoutine());
        return;
    }
    if (!player || !startCube()) return;
    takePose(*player, *startCube());
    putPlayerAtRest();
    flashRespawn();
}

sl::Routine LevelLoading::respawnRoutine() {
    flashRespawn();
    co_await sl::waitSeconds(kRespawnCoverTime);
    // Looked up again after each wait, since the vehicle may be gone by then. The lock goes on
    // before the move, so physics cannot push the vehicle off the checkpoint while it settles.
    if (auto* body = playerBody()) body->setConstraints(kRespawnHold);
    // Reads checkPoint at the moment of the move, not when the respawn was asked for, and tests it
    // again because it can change during the wait.
    if (player && checkPoint) takePose(*player, *checkPoint);
    putPlayerAtRest();
    co_await sl::waitSeconds(kRespawnHoldTime);
    if (auto* body = playerBody()) body->setConstraints(kFree);
    // Clears whatever speed built up during the hold, so the vehicle does not set off by itself
    // once the lock is lifted, 0.9 s after the respawn began.
    putPlayerAtRest();
    co_await sl::waitFrame();
}

// ---- Analytics ----

void LevelLoading::levelProgressionAnalytics(int index) {
    // Reported counting from 1, as the player sees it on levelTxt. The index picks the event: 1
    // start, 2 complete, 3 fail, 4 respawn; other values send nothing.
    const int level = openedLevel + 1;
    switch (index) {
        case 1: sl::Analytics::levelStart(level); break;
        case 2: sl::Analytics::levelComplete(level); break;
        case 3: sl::Analytics::levelFail(level); break;
        case 4: sl::Analytics::customEvent("LevelRespawn", {{"Level", level}}); break;
        default: break;
    }
}

void LevelLoading::player2Analytics() { sl::Analytics::customEvent("Player2"); }
void LevelLoading::player3Analytics() { sl::Analytics::customEvent("Player3"); }
void LevelLoading::player4Analytics() { sl::Analytics::customEvent("Player4"); }
