#pragma once
// A scene-configured animation of its object: move, scale or rotate (local
// transform) or fade (the alpha of every UI graphic in its subtree), with a
// duration, a delay, an easing curve and a loop mode. The game plays it or restarts
// it from its beginning. UI animations that must run while the game's time stands
// still set realTime.
#include "core/EnumNames.h"
#include "core/Math.h"
#include "core/Reflect.h"
#include "tween/Easing.h"

namespace sl {

enum class TweenKind { Move, Scale, Rotate, Fade };
enum class TweenLoop { Once, Restart, PingPong };

template <>
struct EnumNames<TweenKind> {
    static constexpr std::pair<TweenKind, const char*> values[] = {{TweenKind::Move, "move"},
                                                                   {TweenKind::Scale, "scale"},
                                                                   {TweenKind::Rotate, "rotate"},
                                                                   {TweenKind::Fade, "fade"}};
};
template <>
struct EnumNames<TweenLoop> {
    static constexpr std::pair<TweenLoop, const char*> values[] = {
        {TweenLoop::Once, "once"}, {TweenLoop::Restart, "restart"}, {TweenLoop::PingPong, "pingPong"}};
};

class Tween : public Component {
    SL_COMPONENT(Tween)
public:
    void onEnable() override;
    void update() override;

    // From where it stands; from the beginning once it has finished.
    void play();
    void restart();
    void stop();
    bool isPlaying() const { return playing_; }
    int timesPlayed() const { return timesPlayed_; }

private:
    void apply(float eased);
    float progressAt(double elapsed) const;  // 0..1 before easing

    TweenKind kind_ = TweenKind::Scale;
    Vec3 from_{0};
    Vec3 to_{1};
    float fromAlpha_ = 0;
    float toAlpha_ = 1;
    float duration_ = 0.3f;
    float delay_ = 0;
    Ease ease_ = Ease::OutQuad;
    TweenLoop loop_ = TweenLoop::Once;
    bool playOnEnable_ = false;
    bool realTime_ = false;

    bool playing_ = false;
    double elapsed_ = 0;
    int timesPlayed_ = 0;
};

}  // namespace sl
