/*
 * Moves a component through its lifecycle and forwards its routines and delayed calls to the
 * Engine. becomeLive and becomeDead follow the object, setEnabled follows the component's own
 * switch, and both paths meet in enableStep and disableStep, where enabledLive_ keeps onEnable and
 * onDisable paired.
 */
#include "Component.h"

#include "ClassInfo.h"
#include "DebugLog.h"
#include "Engine.h"
#include "GameObject.h"
#include "Guard.h"
#include "Routine.h"

namespace sl {

Component::~Component() = default;

bool Component::isLive() const { return created_ && gameObject_ && gameObject_->isLive(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The switch is stored even when no step can run yet. becomeLive reads it later, so a
    // component disabled before creation gets awake but no onEnable.
    if (!created_ || !gameObject_->isLive() || gameObject_->isPendingDestroy()) return;
    if (enabled)
        enableStep();
    else
        disableStep();
}

void Component::becomeLive() {
    if (!created_) {
        // Set before awake runs, so that a nested becomeLive cannot run awake twice.
        created_ = true;
        guarded(*this, "awake", [&] { awake(); });
        // awake may have deactivated or destroyed its own object, and then onEnable must not
        // follow.
        if (!gameObject_->isLive() || gameObject_->isPendingDestroy()) return;
    }
    if (enabled_) enableStep();
}

void Component::becomeDead() {
    disableStep();
    if (Engine::exists()) Engine::get().routines().stopAll(this);
}

void Component::enableStep() {
    if (enabledLive_) return;
    enabledLive_ = true;
    guarded(*this, "onEnable", [&] { onEnable(); });
    // Enabling again must not queue start once it is queued or has run.
    if (!started_ && !startQueued_ && Engine::exists()) Engine::get().queueStart(*this);
}

void Component::disableStep() {
    if (!enabledLive_) return;
    enabledLive_ = false;
    guarded(*this, "onDisable", [&] { onDisable(); });
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_->activeInLiveScene()) {
        DebugLog::error("a routine of " + classInfo().name() + " could not start: " + gameObject_->path() +
                        " is not active");
        return {};
    }
    return Engine::get().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) { Engine::get().routines().stop(handle); }
void Component::stopAllRoutines() { Engine::get().routines().stopAll(this); }

void Component::invoke(const std::string& operation, float delay) {
    // The -1 stands where invokeRepeating passes its interval, so this call is not repeated.
    Engine::get().delayedCalls().schedule(*this, operation, delay, -1);
}

void Component::invokeRepeating(const std::string& operation, float delay, float interval) {
    Engine::get().delayedCalls().schedule(*this, operation, delay, interval);
}

void Component::cancelInvoke(const std::string& operation) { Engine::get().delayedCalls().cancel(this, operation); }
void Component::cancelInvoke() { Engine::get().delayedCalls().cancelAll(this); }

bool Component::isInvoking(const std::string& operation) const {
    return Engine::get().delayedCalls().pending(this, operation);
}

}  // namespace sl
