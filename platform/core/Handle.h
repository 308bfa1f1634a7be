#pragma once
// Handles to engine objects. A handle reads as empty once its target has been
// destroyed, so game code can hold references across frames and scene loads.
#include <memory>

namespace sl {

class Object;

// Shared between an object and every handle to it; cleared when the object dies.
struct LifeToken {
    Object* target = nullptr;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target);  // defined in Object.h
    // A handle to what a token will point to: an object not built yet.
    explicit Handle(std::shared_ptr<LifeToken> token) : token_(std::move(token)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : token_(other.token()) {}

    T* get() const { return token_ && token_->target ? static_cast<T*>(token_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { token_.reset(); }

    template <class U>
    bool operator==(const Handle<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    const std::shared_ptr<LifeToken>& token() const { return token_; }

private:
    std::shared_ptr<LifeToken> token_;
};

}  // namespace sl
