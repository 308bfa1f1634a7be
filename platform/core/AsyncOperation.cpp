#include "AsyncOperation.h"

#include "SceneLoadRequest.h"

namespace sl {

bool AsyncOperation::allowSceneActivation() const { return request_ && request_->allowActivation; }
void AsyncOperation::setAllowSceneActivation(bool allow) {
    if (request_) request_->allowActivation = allow;
}
bool AsyncOperation::isDone() const { return request_ && request_->done; }
float AsyncOperation::progress() const {
    if (!request_) return 0;
    if (request_->done) return 1;
    return request_->loaded ? 0.9f : 0.0f;
}
const std::string& AsyncOperation::sceneName() const {
    static const std::string none;
    return request_ ? request_->name : none;
}
bool AsyncOperation::failed() const { return request_ && request_->done && !request_->error.empty(); }

}  // namespace sl
