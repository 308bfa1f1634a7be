/*
 * Plays a car's engine as a row of loops mixed by speed. update() either calls silence() or works
 * out pace_, then sets the loops' volumes to blend() times the overall loudness. The sound switch
 * is looked up once by name through the class registry and its value read again at each check, so
 * it can be flipped while driving.
 */
#include "vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "core/GameObject.h"
#include "physics/Rigidbody.h"
#include "vehicle/CarController.h"

namespace sl {

SL_REGISTER_COMPONENT(EngineSound)

void EngineSound::reflect(ClassBuilder<EngineSound>& c) {
    c.field("loops", &EngineSound::loops_)
        .field("fullSpeedKmh", &EngineSound::fullSpeedKmh_)
        .field("idleVolume", &EngineSound::idleVolume_)
        .field("fullVolume", &EngineSound::fullVolume_)
        .field("soundSwitch", &EngineSound::soundSwitch_)
        .field("quietUnder", &EngineSound::quietUnder_)
        .state("pace", &EngineSound::pace_)
        .state("audible", &EngineSound::audible_);
}

float EngineSound::blend(float pace, int index, int count) {
    if (count <= 1) return index == 0 ? 1.0f : 0.0f;
    // With 4 loops and pace 0.5 the place is 1.5: loops 1 and 2 are 0.5 away and get cos(45°),
    // about 0.71, and the squares add up to 1. Loops 0 and 3 are 1.5 away and get 0.
    const float place = std::clamp(pace, 0.0f, 1.0f) * float(count - 1);
    const float distance = std::fabs(place - float(index));
    return distance >= 1 ? 0.0f : std::cos(distance * float(M_PI) / 2);
}

// Called for its lookup, so a wrong name is reported at the start and not when the engine first
// runs.
void EngineSound::start() { switchedOn(); }

bool EngineSound::switchedOn() {
    if (soundSwitch_.empty()) return true;
    if (!switchChecked_) {
        switchChecked_ = true;
        const size_t dot = soundSwitch_.find('.');
        const ClassInfo* cls = dot == std::string::npos ? nullptr : ClassRegistry::instance().find(soundSwitch_.substr(0, dot));
        const FieldInfo* f = cls ? cls->field(soundSwitch_.substr(dot + 1)) : nullptr;
        if (f && f->kind == FieldKind::Static && f->get && f->get(nullptr).is<bool>())
            switchField_ = f;
        else
            DebugLog::error("EngineSound on " + gameObject()->path() + ": soundSwitch \"" + soundSwitch_ +
                            "\" names no static boolean field (write Class.field); the engine stays silent");
    }
    if (!switchField_) return false;
    const Value on = switchField_->get(nullptr);
    return on.is<bool>() && on.as<bool>();
}

void EngineSound::update() {
    const CarController* car = getComponent<CarController>();
    if (!car || !car->enabled() || !car->engineOn() || !switchedOn() || quietened()) {
        silence();
        return;
    }
    // A frozen car keeps its last speed reading but stands still: it idles.
    const Rigidbody* body = car->rigidbody();
    const float speed = body && body->isKinematic() ? 0.0f : std::fabs(car->speedKmh());
    // The floor of 1 keeps a zero full speed from dividing by zero. At 70 of 140 km/h the pace is
    // 0.5 and, with the default volumes, the loudness 0.525.
    pace_ = std::clamp(speed / std::max(fullSpeedKmh_, 1.0f), 0.0f, 1.0f);
    const float loudness = idleVolume_ + (fullVolume_ - idleVolume_) * pace_;
    const int count = int(loops_.size());
    for (int i = 0; i < count; ++i) {
        AudioSource* loop = loops_[size_t(i)].get();
        // An empty slot keeps its place in the row, so the other loops' shares do not shift.
        if (!loop) continue;
        loop->setVolume(loudness * blend(pace_, i, count));  // before play(): a loop never starts too loud
        // Loops at volume 0 run too, so one that fades in is already playing.
        if (!loop->isPlaying()) loop->play();
    }
    audible_ = true;
}

bool EngineSound::quietened() const {
    return std::any_of(quietUnder_.begin(), quietUnder_.end(),
                       [](const Handle<GameObject>& panel) { return panel && panel->activeInHierarchy(); });
}

void EngineSound::onDisable() { silence(); }

void EngineSound::silence() {
    for (auto& handle : loops_)
        if (AudioSource* loop = handle.get()) {
            loop->setVolume(0);
            if (loop->isPlaying()) loop->stop();
        }
    audible_ = false;
}

}  // namespace sl
