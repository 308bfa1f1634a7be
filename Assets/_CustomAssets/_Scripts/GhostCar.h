#pragma once
// The translucent car that drives the level's best run: it loads that run's recording
// when the level starts and follows it on the level timer's clock, from the moment
// the player gets control. Ghosts switched off, no recording or a damaged one: no
// ghost (a damaged one is logged). It fades out as it nears the player's car, so it
// never hides it, and the HUD shows the time gap to it: "+0.8 s" behind, "−0.4 s" ahead.
#include <optional>
#include <string>
#include <vector>

#include "GhostTrack.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class CarController;
class MeshRenderer;
class Text;
}  // namespace sl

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

    // Scene-configured: the translucent body, shown while the ghost drives, and the
    // HUD text of the gap (optional).
    sl::Handle<sl::GameObject> model;
    sl::Handle<sl::Text> gapTxt;

    // How much of its own see-through colour the ghost keeps `metres` from the car:
    // none up close, all of it from a few car lengths.
    static float visibility(float metres);
    // The time behind the ghost (negative: ahead) of a car at `at`, `seconds` into the
    // run: the run's time where its path passes nearest, against the clock.
    static double gapSeconds(const GhostTrack& track, double seconds, const sl::Vec3& at);
    // "+0.8 s", "−0.4 s".
    static std::string formatGap(double seconds);

private:
    void follow(double seconds);
    void fadeNear(const sl::Vec3& car);
    void showGap(double seconds, const sl::Vec3& car);

    std::optional<GhostTrack> track;
    sl::Handle<sl::CarController> car;
    std::vector<sl::Handle<sl::MeshRenderer>> parts;
    std::vector<sl::Color> partColours;
};
