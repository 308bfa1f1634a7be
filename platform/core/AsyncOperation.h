#pragma once
// A handle to a background scene load.
#include <memory>
#include <string>

namespace sl {

struct SceneLoadRequest;

class AsyncOperation {
public:
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<SceneLoadRequest> request) : request_(std::move(request)) {}

    explicit operator bool() const { return request_ != nullptr; }
    // While false, a loaded scene waits and does not replace the current one.
    bool allowSceneActivation() const;
    void setAllowSceneActivation(bool allow);
    bool isDone() const;
    // 0 to 0.9 while loading, 0.9 while held, 1 once activated.
    float progress() const;
    const std::string& sceneName() const;
    bool failed() const;

private:
    std::shared_ptr<SceneLoadRequest> request_;
};

}  // namespace sl
