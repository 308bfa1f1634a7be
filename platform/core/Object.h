#pragma once
// Base of everything the engine owns in a scene: game objects and components.
// Each object carries a life token shared with its handles.
#include <memory>
#include <vector>

#include "Handle.h"

namespace sl {

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() {
        token_->target = nullptr;
        if (promised_)
            for (auto& token : *promised_) token->target = nullptr;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    // Handles made before this object was built, on a token of their own, point here
    // from now on (promises of one path share a token; two paths to one object do not).
    void keepPromise(std::shared_ptr<LifeToken> token) {
        token->target = this;
        if (!promised_) promised_ = std::make_unique<std::vector<std::shared_ptr<LifeToken>>>();
        promised_->push_back(std::move(token));
    }

private:
    std::shared_ptr<LifeToken> token_;
    // Few objects are promised before they are built: a pointer, not a list in every object.
    std::unique_ptr<std::vector<std::shared_ptr<LifeToken>>> promised_;
};

template <class T>
Handle<T>::Handle(T* target) {
    if (target) token_ = static_cast<const Object*>(target)->lifeToken();
}

}  // namespace sl
