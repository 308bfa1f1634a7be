/*
 * Moves the recorded run's car along its path on the level timer's clock and tells the player how
 * far apart the two are. start() hides everything, remembers the body's colours and decodes the
 * level's recording; without a decoded track the later steps do nothing. Once the timer has
 * started, lateUpdate() hands its seconds to follow(), which poses the ghost first and then lets
 * fadeNear() and showGap() measure against the player's car.
 */
#include "GhostCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Controls.h"
#include "LevelTimer.h"
#include "Main.h"
#include "PlayerProgress.h"
#include "SceneSteps.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/World.h"
#include "render/MeshRenderer.h"
#include "ui/Text.h"
#include "vehicle/CarController.h"

SL_REGISTER_COMPONENT(GhostCar)

sl::Handle<GhostCar> GhostCar::instance;

void GhostCar::reflect(sl::ClassBuilder<GhostCar>& c) {
    c.field("model", &GhostCar::model).field("gapTxt", &GhostCar::gapTxt).staticField("instance", &GhostCar::instance);
}

namespace {

// Fully faded inside this, fully there beyond the second (metres between the centres).
constexpr float kFadedWithin = 2.5f, kShownBeyond = 9;
// How far from the clock the nearest point of the run is looked for, each way.
constexpr double kGapSearch = 15;

void collectParts(sl::GameObject& o, std::vector<sl::Handle<sl::MeshRenderer>>& out) {
    for (sl::MeshRenderer* r : o.getComponents<sl::MeshRenderer>()) out.emplace_back(r);
    for (auto& child : o.children()) collectParts(*child, out);
}

}  // namespace

// A smoothstep between the two distances, flat at both ends so the fade has no visible jump. At
// 5.75 m, t is 3.25 / 6.5 = 0.5 and the result 0.25 * 2 = 0.5. The negated test also gives 0 for a
// distance that is not a number.
float GhostCar::visibility(float metres) {
    if (!(metres > kFadedWithin)) return 0;
    const float t = std::min((metres - kFadedWithin) / (kShownBeyond - kFadedWithin), 1.0f);
    return t * t * (3 - 2 * t);
}

double GhostCar::gapSeconds(const GhostTrack& track, double seconds, const sl::Vec3& at) {
    const double rate = GhostTrack::kSamplesPerSecond;
    const long last = long(track.size()) - 1;
    // The window keeps a road that passes the same place twice from matching the wrong visit. At
    // 20 s it runs from sample 20 to sample 141, cut to the samples there are.
    const long from = std::max(0L, long((seconds - kGapSearch) * rate));
    const long to = std::min(last, long((seconds + kGapSearch) * rate) + 1);
    // The nearest point on the path of samples, each segment taken as straight.
    double best = 1e30, bestTime = seconds;
    for (long k = from; k <= to; ++k) {
        const sl::Vec3 a = track.sample(size_t(k)).position;
        const sl::Vec3 b = k < last ? track.sample(size_t(k + 1)).position : a;
        const sl::Vec3 ab = b - a;
        const float length2 = glm::dot(ab, ab);
        // The last sample pairs with itself, and a car standing still repeats its position; both
        // give a length near zero, which must not be divided by.
        const float u = length2 > 1e-8f ? std::clamp(glm::dot(at - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const sl::Vec3 d = at - (a + ab * u);
        const double distance2 = glm::dot(d, d);
        // Sample 40 with u = 0.5 is 10.125 s into the run; with the clock at 11 s the car is 0.875
        // s behind.
        if (distance2 < best) best = distance2, bestTime = (double(k) + u) / rate;
    }
    return seconds - bestTime;
}

std::string GhostCar::formatGap(double seconds) {
    char text[32];
    // Rounded before the sign is chosen, so the sign and the digits agree: -0.42 reads as 0.4 with
    // a minus, 0.04 as level.
    const double tenths = std::round(std::abs(seconds) * 10) / 10;
    std::snprintf(text, sizeof text, "%.1f s", tenths);
    // A gap that rounds to nothing reads as level, not as "−0.0".
    if (tenths == 0) return std::string("\u00b1") + text;
    return (seconds > 0 ? "+" : "\u2212") + std::string(text);
}

void GhostCar::start() {
    instance = this;
    SceneSteps::show(model, false);
    SceneSteps::show(gapTxt ? gapTxt->gameObject() : nullptr, false);
    if (model) collectParts(*model, parts);
    // The fade multiplies these untouched colours; starting from the current ones would make it
    // build up frame after frame.
    for (const auto& part : parts) partColours.push_back(part->color());
    if (!Controls::isGhost) return;
    const PlayerProgress& progress = PlayerProgress::current();
    const int level = progress.openedLevel(Main::totalLevels);
    const std::string bytes = progress.ghostOf(level);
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

void GhostCar::follow(double seconds) {
    const GhostTrack::Pose pose = track->poseAt(seconds);
    gameObject()->setPosition(pose.position);
    gameObject()->setEulerAngles(pose.euler);
    SceneSteps::show(model, true);
    // Looked up until a vehicle is found, then kept. Until then the ghost drives without fade or
    // gap.
    if (!car) car = sl::World::findFirst<sl::CarController>();
    if (!car) return;
    const sl::Vec3 at = car->gameObject()->position();
    fadeNear(at);
    showGap(seconds, at);
}

void GhostCar::fadeNear(const sl::Vec3& car) {
    const float keep = visibility(glm::distance(gameObject()->position(), car));
    for (size_t i = 0; i < parts.size(); ++i) {
        sl::MeshRenderer* part = parts[i].get();
        if (!part) continue;
        // partColours runs parallel to parts, so a part that is gone is skipped but keeps its
        // index.
        sl::Color c = partColours[i];
        c.a *= keep;
        part->setColor(c);
        part->setEnabled(keep > 0);
    }
}

void GhostCar::showGap(double seconds, const sl::Vec3& car) {
    sl::Text* text = gapTxt.get();
    if (!text) return;
    const double gap = gapSeconds(*track, seconds, car);
    text->setText(formatGap(gap));
    // Behind the best run reads warm, ahead of it green.
    text->setColor(gap > 0.05 ? sl::Color{1, 0.55f, 0.45f, 1} : sl::Color{0.55f, 1, 0.6f, 1});
    SceneSteps::show(text->gameObject(), true);
}

std::string GhostCar::state() {
    if (!Controls::isGhost) return "off";
    const GhostCar* ghost = instance.get();
    return ghost && ghost->track ? "on" : "none";
}
