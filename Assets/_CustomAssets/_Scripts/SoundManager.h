#pragma once
// The background-music player. One live copy for the whole run: a copy created
// while another is kept destroys its own object, so the music never restarts.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {
class AudioSource;
}

class SoundManager : public sl::Component {
    SL_COMPONENT(SoundManager)
public:
    static sl::Handle<SoundManager> instance;

    void awake() override;
    // The music source the music switch turns on and off.
    sl::AudioSource* music() const;
};
