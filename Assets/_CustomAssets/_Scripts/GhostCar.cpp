/*
 * Decodes the level's recording once in start, and the track this leaves decides the rest. Without
 * one, lateUpdate returns at once and the model stays hidden; with one, each frame after the timer
 * has started takes the pose at its seconds and moves the car there. state reads the same track
 * through the static instance.
 */
#include "GhostCar.h"

#include "Controls.h"
#include "LevelTimer.h"
#include "Main.h"
#include "ProgressValue.h"
#include "SceneSteps.h"
#include "core/DebugLog.h"
#include "store/Store.h"

SL_REGISTER_COMPONENT(GhostCar)

sl::Handle<GhostCar> GhostCar::instance;

void GhostCar::reflect(sl::ClassBuilder<GhostCar>& c) {
    c.field("model", &GhostCar::model).staticField("instance", &GhostCar::instance);
}

void GhostCar::start() {
    instance = this;
    SceneSteps::show(model, false);
    if (!Controls::isGhost) return;
    const int level = ProgressValue::openedLevel(Main::totalLevels);
    const std::string bytes = sl::Store::getRecording(GhostTrack::nameFor(level));
    if (bytes.empty()) return;
    std::string error;
    track = GhostTrack::decode(bytes, error);
    if (!track) sl::DebugLog::error("The ghost of level " + std::to_string(level) + " is not replayed: " + error);
}

void GhostCar::lateUpdate() {
    const LevelTimer* timer = LevelTimer::instance.get();
    if (!track || !timer || !timer->started()) return;
    follow(timer->seconds());
}

// The model is shown after the move, so it never appears first at its scene position.
void GhostCar::follow(double seconds) {
    const GhostTrack::Pose pose = track->poseAt(seconds);
    gameObject()->setPosition(pose.position);
    gameObject()->setEulerAngles(pose.euler);
    SceneSteps::show(model, true);
}

std::string GhostCar::state() {
    if (!Controls::isGhost) return "off";
    const GhostCar* ghost = instance.get();
    return ghost && ghost->track ? "on" : "none";
}
