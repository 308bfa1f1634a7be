/*
 * Reads and steers a scene load through a request shared by pointer. A handle without a request
 * answers false, 0 or an empty name and ignores attempts to allow activation.
 */
#include "AsyncOperation.h"

#include <algorithm>

#include "Engine.h"
#include "SceneLoadRequest.h"

namespace {
// Loaded and waiting to be let in; 1 is reached only once the scene is live.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

namespace sl {

bool AsyncOperation::allowSceneActivation() const { return request_ && request_->allowActivation; }
void AsyncOperation::setAllowSceneActivation(bool allow) {
    if (request_) request_->allowActivation = allow;
}
bool AsyncOperation::isDone() const { return request_ && request_->done; }
float AsyncOperation::progress() const {
    if (!request_) return 0;
    if (request_->done) return 1;
    if (request_->loaded) return kLoadedProgress;
    // Progress is estimated from time: requested at 10, ready at 12 and now 11 gives 0.5 of the
    // span, so 0.45. Past readyAt it stays at 0.9 until done is set.
    const double span = request_->readyAt - request_->requestedAt;
    if (span <= 0) return 0;
    const double elapsed = Engine::get().clock().realtime() - request_->requestedAt;
    return float(std::clamp(elapsed / span, 0.0, 1.0) * kLoadedProgress);
}
const std::string& AsyncOperation::sceneName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return request_ ? request_->name : none;
}
bool AsyncOperation::failed() const { return request_ && request_->done && !request_->error.empty(); }

}  // namespace sl
