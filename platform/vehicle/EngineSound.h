#pragma once
// The engine's voice: a few looping clips of the same engine at rising revs, blended
// by the car's speed. The car's share of `fullSpeedKmh` picks the place on the row
// of `loops` (the first at a standstill, the last at full speed); the two loops
// either side of it share the sound with an equal-power crossfade, so the pitch
// climbs smoothly without resampling. Loudness rises from `idleVolume` to
// `fullVolume` with the same share.
//
// It sits next to a CarController. It is silent (its loops stopped) while the
// engine is off, while the component or car is switched off, and while the
// process-wide switch named by `soundSwitch` ("Class.field", a static boolean of
// any component class) reads false; an empty switch is always on. A switch that
// names no such field is reported once and keeps the engine silent. It also falls
// silent while any object of `quietUnder` (panels that take over the screen) is shown.
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {

class AudioSource;
class CarController;
class GameObject;
struct FieldInfo;

class EngineSound : public Component {
    SL_COMPONENT(EngineSound)
public:
    // The volume of loop `index` of `count` for a car at `pace` (0..1 of full
    // speed), before the overall loudness.
    static float blend(float pace, int index, int count);
    float pace() const { return pace_; }
    bool audible() const { return audible_; }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    bool switchedOn();
    bool quietened() const;
    void silence();

    // Scene fields.
    std::vector<Handle<AudioSource>> loops_;
    float fullSpeedKmh_ = 140;
    float idleVolume_ = 0.25f;
    float fullVolume_ = 0.8f;
    std::string soundSwitch_;
    std::vector<Handle<GameObject>> quietUnder_;

    // Runtime.
    float pace_ = 0;
    bool audible_ = false;
    const FieldInfo* switchField_ = nullptr;
    bool switchChecked_ = false;
};

}  // namespace sl
