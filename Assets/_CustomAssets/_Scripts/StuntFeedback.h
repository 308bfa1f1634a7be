#pragma once
// What the player's car's hard moments look, sound and feel like: sparks and a crash
// on a hit, dust, a thump and a camera shake on a big landing, a cloud and a rush of
// air where it falls out of the course. All of it only with effects on (`isFX` of
// Controls). It listens to the car's jolts while its object is active.
#include "core/Connection.h"
#include <string>

#include "core/Handle.h"
#include "core/Math.h"
#include "core/Reflect.h"
#include "vehicle/CarJolt.h"

namespace sl {
class AudioSource;
class ChaseCamera;
}  // namespace sl

class StuntFeedback : public sl::Component {
    SL_COMPONENT(StuntFeedback)
public:
    static sl::Handle<StuntFeedback> instance;

    void onEnable() override;
    void onDisable() override;

    // The car has dropped into a fail zone at `position`.
    void fellOut(const sl::Vec3& position);
    void jolted(const sl::CarJolt& jolt);

    // Scene-configured: the bursts (objects with a ParticleBurst), the source the
    // sounds play on, their clips, and the chase camera that shakes.
    sl::Handle<sl::GameObject> sparks;
    sl::Handle<sl::GameObject> dust;
    sl::Handle<sl::GameObject> cloud;
    sl::Handle<sl::AudioSource> sound;
    std::string impactClip;
    std::string landingClip;
    std::string fallClip;
    sl::Handle<sl::ChaseCamera> chase;

private:
    static void burst(const sl::Handle<sl::GameObject>& effect, const sl::Vec3& position);
    void play(const std::string& clip);

    sl::Connection connection;  // ends with the component
};
