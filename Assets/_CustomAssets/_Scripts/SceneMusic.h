#pragma once
// The track a scene plays: the menu and the levels each have their own. The music
// player lives on across scenes, so each scene tells it which clip to play when the
// scene starts; the same track carries on without a restart.
#include <string>

#include "core/Reflect.h"

class SceneMusic : public sl::Component {
    SL_COMPONENT(SceneMusic)
public:
    void start() override;

private:
    std::string clip_;
};
