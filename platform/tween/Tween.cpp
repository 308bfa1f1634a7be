/*
 * Animates its object by turning elapsed time into progress, easing that progress and blending
 * between two end values. Starting, restarting and updating all run progressAt, applyEase and
 * apply in that order. They share elapsed_, which includes the delay and which only update
 * advances; stopping leaves it alone, so a later play resumes from there.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Time.h"
#include "ui/Graphic.h"

namespace sl {

SL_REGISTER_COMPONENT(Tween)

void Tween::reflect(ClassBuilder<Tween>& c) {
    c.field("kind", &Tween::kind_)
        .field("from", &Tween::from_)
        .field("to", &Tween::to_)
        .field("fromAlpha", &Tween::fromAlpha_)
        .field("toAlpha", &Tween::toAlpha_)
        .field("duration", &Tween::duration_)
        .field("delay", &Tween::delay_)
        .field("ease", &Tween::ease_)
        .field("loop", &Tween::loop_)
        .field("playOnEnable", &Tween::playOnEnable_)
        .field("realTime", &Tween::realTime_)
        .state("playing", &Tween::playing_)
        .state("timesPlayed", &Tween::timesPlayed_)
        .op("play", &Tween::play)
        .op("restart", &Tween::restart)
        .op("stop", &Tween::stop);
}

void Tween::onEnable() {
    if (playOnEnable_) restart();
}

void Tween::play() {
    if (playing_) return;
    // Only a finished Once tween rewinds, and it then waits through its delay again.
    if (loop_ == TweenLoop::Once && elapsed_ >= delay_ + duration_) elapsed_ = 0;
    playing_ = true;
    ++timesPlayed_;
    // Shows the current pose at once instead of waiting for the next update.
    apply(applyEase(ease_, progressAt(elapsed_)));
}

void Tween::restart() {
    elapsed_ = 0;
    playing_ = true;
    ++timesPlayed_;
    apply(applyEase(ease_, progressAt(0)));
}

void Tween::stop() { playing_ = false; }

float Tween::progressAt(double elapsed) const {
    const double t = elapsed - delay_;
    if (t <= 0) return 0;
    // Jumps to the end once the delay has passed, and keeps a zero duration out of the divisions
    // below.
    if (duration_ <= 0) return 1;
    switch (loop_) {
        case TweenLoop::Once: return float(std::min(t / duration_, 1.0));
        case TweenLoop::Restart: return float(std::fmod(t, double(duration_)) / duration_);
        case TweenLoop::PingPong: {
            // With duration 2 and t 3, phase is 1.5, so progress is 0.5 on the way back.
            const double phase = std::fmod(t, 2.0 * duration_) / duration_;
            return float(phase <= 1 ? phase : 2 - phase);
        }
    }
    return 1;
}

void Tween::update() {
    if (!playing_) return;
    elapsed_ += realTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
    apply(applyEase(ease_, progressAt(elapsed_)));
    // Tested after applying, so the final pose is written before the tween stops.
    if (loop_ == TweenLoop::Once && elapsed_ >= delay_ + duration_) playing_ = false;
}

static void fadeTree(GameObject& o, float alpha) {
    for (Graphic* g : o.getComponents<Graphic>()) {
        Color c = g->color();
        // Overwrites each graphic's alpha rather than scaling it, so differing alphas in the
        // subtree become equal.
        c.a = alpha;
        g->setColor(c);
    }
    for (auto& child : o.children()) fadeTree(*child, alpha);
}

void Tween::apply(float eased) {
    GameObject& o = *gameObject();
    // Not clamped: an eased value above 1 carries the result past to_.
    const Vec3 v = from_ + (to_ - from_) * eased;
    switch (kind_) {
        case TweenKind::Move: o.setLocalPosition(v); break;
        case TweenKind::Scale: o.setLocalScale(v); break;
        case TweenKind::Rotate: o.setLocalEulerAngles(v); break;
        case TweenKind::Fade: fadeTree(o, fromAlpha_ + (toAlpha_ - fromAlpha_) * eased); break;
    }
}

}  // namespace sl
