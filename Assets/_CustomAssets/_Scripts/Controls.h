#pragma once
// The settings panel's component: the control scheme (the vehicle package's two
// steering settings) and the process-wide sound switches. Nothing here is stored:
// the choices last for the run.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class AudioSource;
}

class Controls : public sl::Component {
    SL_COMPONENT(Controls)
public:
    // Effects and music; false until the first menu start of the run.
    static bool isFX;
    static bool isSound;
    // Ghosts of the best runs; on until the player switches them off, for the run.
    static bool isGhost;

    void start() override;
    void onEnable() override;

    void checkSounds();
    void playGUISound();
    void selectBtns();
    void selectTilt();
    void selectSteering();
    void soundOnBtn();
    void soundOffBtn();
    void musicOnBtn();
    void musicOffBtn();
    void ghostOnBtn();
    void ghostOffBtn();
    // Takes the device's resting angle now as straight, for the run.
    void calibrateTilt();

private:
    enum class Scheme { Buttons, Tilt, Wheel };

    void choose(Scheme scheme);
    // The scheme in force can't be chosen again: its button is the non-interactable one.
    void markScheme(Scheme scheme);
    void highlight(Scheme scheme);
    void switchMusic(bool on);
    void showGhostSwitch();

    sl::Handle<sl::GameObject> btn;
    sl::Handle<sl::GameObject> tilt;
    sl::Handle<sl::GameObject> steering;
    sl::Handle<sl::GameObject> soundOn;
    sl::Handle<sl::GameObject> soundOff;
    sl::Handle<sl::GameObject> musicOn;
    sl::Handle<sl::GameObject> musicOff;
    // The ghost switch's two controls: the one shown changes it.
    sl::Handle<sl::GameObject> ghostOn;
    sl::Handle<sl::GameObject> ghostOff;
    sl::Handle<sl::AudioSource> guiSound;
    // Optional: how tilt steers and its calibrate control, shown while tilt is the
    // scheme; the note that says a calibration was taken, until the panel opens again.
    sl::Handle<sl::GameObject> tiltHint;
    sl::Handle<sl::GameObject> tiltCalibrate;
    sl::Handle<sl::GameObject> tiltCalibrated;
};
