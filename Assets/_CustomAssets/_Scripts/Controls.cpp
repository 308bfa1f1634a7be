/*
 * Turns button presses into steering settings, sound and ghost flags, and the look of the buttons
 * that show them. A scheme press goes through choose(), which writes both steering settings before
 * it repaints; start() reads the scheme back from those settings. The flags are static, so they
 * outlive the panel, and onEnable() redraws each on/off pair from them.
 */
#include "Controls.h"

#include "SoundManager.h"
#include "audio/AudioSource.h"
#include "core/ClassBuilder.h"
#include "core/DebugLog.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "vehicle/SteeringSettings.h"
#include "vehicle/TiltInput.h"

SL_REGISTER_COMPONENT(Controls)

bool Controls::isFX = false;
bool Controls::isSound = false;
bool Controls::isGhost = true;

void Controls::reflect(sl::ClassBuilder<Controls>& c) {
    c.field("btn", &Controls::btn)
        .field("tilt", &Controls::tilt)
        .field("steering", &Controls::steering)
        .field("soundOn", &Controls::soundOn)
        .field("soundOff", &Controls::soundOff)
        .field("musicOn", &Controls::musicOn)
        .field("musicOff", &Controls::musicOff)
        .field("guiSound", &Controls::guiSound)
        .field("tiltHint", &Controls::tiltHint)
        .field("tiltCalibrate", &Controls::tiltCalibrate)
        .field("tiltCalibrated", &Controls::tiltCalibrated)
        .field("ghostOn", &Controls::ghostOn)
        .field("ghostOff", &Controls::ghostOff)
        .staticField("isFX", &Controls::isFX)
        .staticField("isSound", &Controls::isSound)
        .staticField("isGhost", &Controls::isGhost)
        .op("checkSounds", &Controls::checkSounds)
        .op("playGUISound", &Controls::playGUISound)
        .op("selectBtns", &Controls::selectBtns)
        .op("selectTilt", &Controls::selectTilt)
        .op("selectSteering", &Controls::selectSteering)
        .op("soundOnBtn", &Controls::soundOnBtn)
        .op("soundOffBtn", &Controls::soundOffBtn)
        .op("musicOnBtn", &Controls::musicOnBtn)
        .op("musicOffBtn", &Controls::musicOffBtn)
        .op("ghostOnBtn", &Controls::ghostOnBtn)
        .op("ghostOffBtn", &Controls::ghostOffBtn)
        .op("calibrateTilt", &Controls::calibrateTilt);
}

namespace {

const sl::Color kChosen{0, 1, 0, 1};
const sl::Color kOther{1, 1, 1, 1};

void setShown(const sl::Handle<sl::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setInteractable(const sl::Handle<sl::GameObject>& object, bool on) {
    // An empty field is skipped in silence, but a filled one without a Button is logged as a scene
    // mistake.
    if (!object) return;
    if (auto* button = object->getComponent<sl::Button>())
        button->setInteractable(on);
    else
        sl::DebugLog::error("Controls: " + object->path() + " has no button");
}

// A scheme button's "Chosen" child marks the scheme in force beside its colour: the
// highlight only comes with a choice, and the non-interactable state alone reads as
// switched off.
void markChosen(const sl::Handle<sl::GameObject>& object, bool chosen) {
    if (!object) return;
    if (sl::GameObject* mark = object->findRelative("Chosen")) mark->setActive(chosen);
}

void setColor(const sl::Handle<sl::GameObject>& object, const sl::Color& color) {
    if (!object) return;
    if (auto* image = object->getComponent<sl::Image>())
        image->setColor(color);
    else
        sl::DebugLog::error("Controls: " + object->path() + " has no image");
}

}  // namespace

void Controls::start() {
    const bool tiltOn = sl::SteeringSettings::tilt();
    const bool wheelOn = sl::SteeringSettings::wheel();
    // Both on is no scheme of ours: the scene's own state stays.
    if (tiltOn && wheelOn) return;
    // Neither setting on means buttons: tilt false and wheel false fall through to the last case.
    markScheme(tiltOn ? Scheme::Tilt : wheelOn ? Scheme::Wheel : Scheme::Buttons);
}

void Controls::onEnable() {
    setShown(tiltCalibrated, false);
    // The static flags may have changed while this panel was hidden, so the pairs are redrawn at
    // each opening.
    checkSounds();
    showGhostSwitch();
}

// Each pair shows the control that would change the state: with isSound true, musicOff is up and
// musicOn hidden. The names cross over here: isSound drives the music pair, isFX the sound pair.
void Controls::checkSounds() {
    if (isSound) {
        setShown(musicOn, false);
        setShown(musicOff, true);
    } else {
        setShown(musicOff, false);
        setShown(musicOn, true);
    }
    if (isFX) {
        setShown(soundOn, false);
        setShown(soundOff, true);
    } else {
        setShown(soundOn, true);
        setShown(soundOff, false);
    }
}

void Controls::playGUISound() {
    if (isFX && guiSound) guiSound->play();
}

void Controls::selectBtns() { choose(Scheme::Buttons); }
void Controls::selectTilt() { choose(Scheme::Tilt); }
void Controls::selectSteering() { choose(Scheme::Wheel); }

void Controls::choose(Scheme scheme) {
    playGUISound();
    // Both settings are written on each choice, so at most one is on: Wheel gives tilt false and
    // wheel true, Buttons gives false for both. start() depends on this, as it marks nothing when
    // it finds both on.
    sl::SteeringSettings::setTilt(scheme == Scheme::Tilt);
    sl::SteeringSettings::setWheel(scheme == Scheme::Wheel);
    markScheme(scheme);
    highlight(scheme);
    setShown(tiltCalibrated, false);  // the note was for the scheme before
}

// Each button is compared with the same scheme, so one is locked and the other two stay pressable.
// For Tilt that locks tilt, frees btn and steering, and brings up the hint and the calibrate
// control.
void Controls::markScheme(Scheme scheme) {
    setInteractable(btn, scheme != Scheme::Buttons);
    setInteractable(tilt, scheme != Scheme::Tilt);
    setInteractable(steering, scheme != Scheme::Wheel);
    markChosen(btn, scheme == Scheme::Buttons);
    markChosen(tilt, scheme == Scheme::Tilt);
    markChosen(steering, scheme == Scheme::Wheel);
    setShown(tiltHint, scheme == Scheme::Tilt);
    setShown(tiltCalibrate, scheme == Scheme::Tilt);
}

void Controls::highlight(Scheme scheme) {
    setColor(btn, scheme == Scheme::Buttons ? kChosen : kOther);
    setColor(tilt, scheme == Scheme::Tilt ? kChosen : kOther);
    setColor(steering, scheme == Scheme::Wheel ? kChosen : kOther);
}

// The click comes before the flag changes: switching effects on is silent.
void Controls::soundOnBtn() {
    playGUISound();
    setShown(soundOn, false);
    setShown(soundOff, true);
    isFX = true;
}

// The flag drops last, so the press that switches effects off is still heard.
void Controls::soundOffBtn() {
    playGUISound();
    setShown(soundOn, true);
    setShown(soundOff, false);
    isFX = false;
}

void Controls::musicOnBtn() {
    playGUISound();
    setShown(musicOn, false);
    setShown(musicOff, true);
    isSound = true;
    // Comes last: the flag and the buttons have changed by now even if there is no player to
    // switch.
    switchMusic(true);
}

void Controls::musicOffBtn() {
    playGUISound();
    setShown(musicOn, true);
    setShown(musicOff, false);
    isSound = false;
    switchMusic(false);
}

// The flag only tells the jingles; the music itself follows the persistent source.
void Controls::switchMusic(bool on) {
    // A missing SoundManager and a manager without a source both give null here and end in the
    // same logged error.
    sl::AudioSource* music = SoundManager::instance ? SoundManager::instance->music() : nullptr;
    if (!music) {
        sl::DebugLog::error("Controls: no music player to switch");
        return;
    }
    music->setEnabled(on);
}

void Controls::ghostOnBtn() {
    playGUISound();
    isGhost = true;
    showGhostSwitch();
}

void Controls::ghostOffBtn() {
    playGUISound();
    isGhost = false;
    showGhostSwitch();
}

// Redraws the pair from isGhost, so the handlers must set the flag before they call it.
void Controls::showGhostSwitch() {
    setShown(ghostOn, !isGhost);
    setShown(ghostOff, isGhost);
}

void Controls::calibrateTilt() {
    playGUISound();
    sl::TiltInput::calibrate();
    // The note stays up until choose() or the next onEnable() hides it.
    setShown(tiltCalibrated, true);
}
