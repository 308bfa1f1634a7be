#pragma once
// The translucent car that drives the level's best run: it loads that run's recording
// when the level starts and follows it on the level timer's clock, from the moment
// the player gets control. Ghosts switched off, no recording or a damaged one: no
// ghost (a damaged one is logged).
#include <optional>
#include <string>

#include "GhostTrack.h"
#include "core/Handle.h"
#include "core/Reflect.h"

class GhostCar : public sl::Component {
    SL_COMPONENT(GhostCar)
public:
    static sl::Handle<GhostCar> instance;

    void start() override;
    // After the timer's update, so the ghost stands where the run was at this frame.
    void lateUpdate() override;

    // "on" (a ghost drives in this level), "off" (ghosts are switched off) or "none"
    // (no usable recording): what the console reports, also outside a level.
    static std::string state();

    // Scene-configured: the translucent body, shown while the ghost drives.
    sl::Handle<sl::GameObject> model;

private:
    void follow(double seconds);

    std::optional<GhostTrack> track;
};
