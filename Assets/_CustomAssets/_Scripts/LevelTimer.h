#pragma once
// The level's clock: it runs from the moment the player gets control (the driving
// overlay shows and the first level's demo panel no longer covers it) until the finish, on scaled time, and stands still while the level is
// paused or the overlay is away (time scale 0 stops it by itself). A respawn leaves it
// running; a restart reloads the scene and with it a new clock. While it runs it
// records the car's path for the ghost.
#include <string>

#include "GhostTrack.h"
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class CarController;
class Text;
}  // namespace sl

class LevelTimer : public sl::Component {
    SL_COMPONENT(LevelTimer)
public:
    static sl::Handle<LevelTimer> instance;

    void start() override;
    void update() override;

    // The finish: the clock stops for good and the recording ends where the car is.
    void finish();
    double seconds() const { return elapsed; }
    int milliseconds() const;
    // The player has had control: a finish before that is no timed run.
    bool started() const { return hasStarted; }
    const GhostTrack& recording() const { return run; }

    // Scene-configured: the HUD's clock.
    sl::Handle<sl::Text> timerTxt;

private:
    bool running() const;
    GhostTrack::Pose carPose();
    void showTime();

    sl::Handle<sl::CarController> car;
    double elapsed = 0;
    bool hasStarted = false;
    bool stopped = false;
    GhostTrack run;
    // What the clock last wrote: while the text still reads it and the hundredths are
    // the same, writing again would change nothing, so nothing is formatted.
    int shownHundredths = -1;
    std::string shownText;
};
