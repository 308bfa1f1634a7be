/*
 * Queues scene loads and swaps the finished ones in at the end of a frame. load() reads and builds
 * the scene before it returns, so what a request waits for afterwards is a later frame, any extra
 * load time and permission to activate. endOfFrame() marks requests loaded, drops those nobody can
 * release and passes the rest to the engine. setBuildList() must succeed first, because a name
 * outside the list fails at once.
 */
#include "SceneSwitcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "DebugLog.h"
#include "Engine.h"
#include "JsonText.h"
#include "Scene.h"
#include "SceneLoadRequest.h"
#include "SceneLoader.h"

namespace sl {

// Slack in seconds for rounding in the clock: ten steps of 0.1 add up to 0.9999999999999999, which
// must still satisfy a readyAt of 1.0.
static constexpr double kEpsilon = 1e-7;

bool SceneSwitcher::setBuildList(const std::string& scenesDir, std::string& error) {
    const std::string file = scenesDir + "/build.json";
    std::string text;
    std::string reason;
    if (!DataFile::read(file, text, reason)) {
        error = file + ": " + reason;
        return false;
    }
    nlohmann::json j;
    JsonProblem problem;
    if (!JsonText::parse(text, j, problem)) {
        error = file + ": not valid JSON: " + problem.detail;
        return false;
    }
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j["scenes"].empty()) {
        error = file + ": expected {\"scenes\": [\"First\", ...]} with at least one scene name";
        return false;
    }
    std::vector<std::string> names;
    for (auto& n : j["scenes"]) {
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = file + ": field \"scenes\": " + JsonText::excerpt(n) + " is not a scene name";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    // Both members are set only after every check has passed, so a failed call leaves the earlier
    // directory and list in use.
    scenesDir_ = scenesDir;
    buildList_ = std::move(names);
    return true;
}

bool SceneSwitcher::inBuildList(const std::string& name) const {
    return std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end();
}

AsyncOperation SceneSwitcher::load(const std::string& name, bool immediate) {
    auto request = std::make_shared<SceneLoadRequest>();
    request->name = name;
    request->immediate = immediate;
    request->frame = engine_.clock().frame();
    request->requestedAt = engine_.clock().realtime();
    request->readyAt = request->requestedAt + extraLoadTime(name);
    if (!inBuildList(name)) {
        request->error = "scene \"" + name + "\" is not in the build list";
    } else {
        request->scene = SceneLoader::load(scenesDir_ + "/" + name + ".json", name, request->error);
    }
    // The text decides between success and failure. A failed request never enters pending_; its
    // handle gets it already done, with the error kept in it.
    if (!request->error.empty()) {
        DebugLog::error("cannot load scene \"" + name + "\": " + request->error);
        request->done = true;  // the current scene stays
        return AsyncOperation(request);
    }
    pending_.push_back(request);
    return AsyncOperation(request);
}

void SceneSwitcher::setExtraLoadTime(const std::string& name, double seconds) {
    extraLoadTime_[name] = std::max(0.0, seconds);
}

double SceneSwitcher::extraLoadTime(const std::string& name) const {
    auto it = extraLoadTime_.find(name);
    return it == extraLoadTime_.end() ? 0.0 : it->second;
}

void SceneSwitcher::endOfFrame() {
    const auto& clock = engine_.clock();
    // A request made in frame 10 is passed over while the clock still reads 10, even if its ready
    // time has come.
    for (auto& r : pending_)
        if (!r->loaded && clock.frame() > r->frame && clock.realtime() + kEpsilon >= r->readyAt) r->loaded = true;

    // A held load that no handle names any more can never be let in: drop it, or it
    // would hold back every background load after it.
    for (auto& r : pending_)
        if (!r->immediate && !r->allowActivation && r.use_count() == 1) {
            // A use count of one means that only pending_ holds the request. This must be tested
            // before the list is copied below, since the copy adds an owner to each request.
            DebugLog::warning("the held load of scene \"" + r->name + "\" was dropped: nothing can let it in");
            r->done = true;
            r->error = "dropped";
        }
    std::erase_if(pending_, [](auto& r) { return r->done; });

    // Immediate loads go first; background loads then activate in request order,
    // and one that is held back holds back the ones after it.
    auto pending = pending_;
    // Walks the copy because a load() made during an activation would append to pending_ and
    // invalidate iterators into it. If several immediate loads are ready, they activate in request
    // order and the last one stays current.
    for (auto& r : pending)
        if (r->immediate && r->loaded) activate(*r);
    for (auto& r : pending) {
        if (r->immediate || r->done) continue;
        // With A held and B loaded after it, B waits until A is let in. An immediate load that is
        // not ready was skipped above and blocks nothing.
        if (!r->loaded || !r->allowActivation) break;
        activate(*r);
    }
    std::erase_if(pending_, [](auto& r) { return r->done; });
}

void SceneSwitcher::activate(SceneLoadRequest& request) {
    // Set before the engine takes the scene, so code that runs during the switch already finds the
    // request finished.
    request.done = true;
    engine_.activateScene(std::move(request.scene));
}

}  // namespace sl
