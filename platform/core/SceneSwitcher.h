#pragma once
// Scene loads: the build list, held and free background loads, immediate loads,
// and the switch to a loaded scene at the end of a frame. Every load takes at
// least one frame; a test can give a scene extra load time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AsyncOperation.h"

namespace sl {

class Engine;
struct SceneLoadRequest;

class SceneSwitcher {
public:
    explicit SceneSwitcher(Engine& engine) : engine_(engine) {}

    // Reads <dir>/build.json: {"scenes": ["Boot", "Main", ...]}; scene N is <dir>/N.json.
    bool setBuildList(const std::string& scenesDir, std::string& error);
    const std::vector<std::string>& buildList() const { return buildList_; }
    bool inBuildList(const std::string& name) const;

    // immediate: replaces the current scene at the end of the frame it is ready in.
    AsyncOperation load(const std::string& name, bool immediate);
    void setExtraLoadTime(const std::string& name, double seconds);
    double extraLoadTime(const std::string& name) const;
    bool loading() const { return !pending_.empty(); }

    void endOfFrame();

private:
    void activate(SceneLoadRequest& request);

    Engine& engine_;
    std::string scenesDir_;
    std::vector<std::string> buildList_;
    std::map<std::string, double> extraLoadTime_;
    std::vector<std::shared_ptr<SceneLoadRequest>> pending_;
};

}  // namespace sl
