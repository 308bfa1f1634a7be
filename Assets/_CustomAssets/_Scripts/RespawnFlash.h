#pragma once
// The white flash that covers the car being put back after a fall: it shows at once,
// holds a moment, fades out by its own tween and then switches itself off. With
// effects sound on, its audio source plays the respawn whoosh.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class AudioSource;
class Tween;
}  // namespace sl

class RespawnFlash : public sl::Component {
    SL_COMPONENT(RespawnFlash)
public:
    // Shows the flash from its beginning, also while an earlier one is still fading.
    void play();
    void update() override;
    bool playing() const;

private:
    sl::Tween* tween() const;
    sl::AudioSource* sound() const;
};
