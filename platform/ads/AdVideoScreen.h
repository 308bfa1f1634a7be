#pragma once
// The desktop stand-in's own full-screen video: a dark screen over the game with the
// seconds left and a close button. Like a real ad SDK's screen it belongs to the SDK,
// not to any scene: it is built once, kept among the persistent objects and shown
// while a pretend video plays.
#include "core/Handle.h"
#include "core/Reflect.h"

namespace sl {

class Engine;
class LocalAdSdk;
class Text;

class AdVideoScreen : public Component {
    SL_COMPONENT(AdVideoScreen)
public:
    // Builds the screen (hidden) in the engine's persistent objects.
    static AdVideoScreen& build(Engine& engine, LocalAdSdk& sdk);

    void show();
    void hide();
    void close();  // the close button: ends the video early
    void update() override;

private:
    LocalAdSdk* sdk_ = nullptr;
    Handle<Text> countdown_;
};

}  // namespace sl
