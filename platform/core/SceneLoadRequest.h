#pragma once
// One scene load in progress, shared by the switcher and the handles game code holds.
#include <cstdint>
#include <memory>
#include <string>

namespace sl {

class Scene;

struct SceneLoadRequest {
    std::string name;
    std::unique_ptr<Scene> scene;  // built, not yet live; null when it failed
    std::string error;
    bool immediate = false;
    bool allowActivation = true;
    bool loaded = false;     // every object is built and the load time has passed
    bool done = false;       // activated, or failed
    double requestedAt = 0;  // real time of the request
    double readyAt = 0;      // real time at which the load counts as finished
    std::uint64_t frame = 0; // the frame it was requested in; a load takes at least one frame
};

}  // namespace sl
