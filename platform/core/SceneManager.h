#pragma once
// The game's scene changes.
#include <string>

#include "AsyncOperation.h"

namespace sl {

class SceneManager {
public:
    // Replaces the current scene at the end of the frame it is loaded in; every load
    // takes at least one frame, so a call between frames switches at the end of the next.
    static void loadScene(const std::string& name);
    // Loads in the background; replaces the current scene once loaded and allowed
    // (setAllowSceneActivation(false) holds it back).
    static AsyncOperation loadSceneAsync(const std::string& name);
    static std::string activeSceneName();
};

}  // namespace sl
