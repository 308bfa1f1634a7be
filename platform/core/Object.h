#pragma once
// Base of everything the engine owns in a scene: game objects and components.
// Each object carries a life token shared with its handles.
#include <memory>

#include "Handle.h"

namespace sl {

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { token_->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
Handle<T>::Handle(T* target) {
    if (target) token_ = static_cast<const Object*>(target)->lifeToken();
}

}  // namespace sl
