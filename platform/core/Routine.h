#pragma once
// Routines: C++20 coroutines owned by a component.
//
//   sl::Routine GamePlay::closeCoinsWarning() {
//       co_await sl::waitRealtime(1);
//       coinsWarningImg->setActive(false);
//   }
//   startRoutine(closeCoinsWarning());
//
// A routine is created suspended and runs when a component starts it. Every wait
// ends at the earliest on the next frame.
#include "Coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace sl {

enum class WaitKind { None, ScaledSeconds, RealSeconds, Frame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;             // on the clock the wait counts
        std::uint64_t waitFrame = 0;  // frame in which the wait began
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // The scheduler takes the coroutine over.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// co_await one of these inside a routine.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Scaled seconds: stands still at time scale 0.
inline WaitAwaiter waitSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
// Real-time seconds: runs on at any time scale.
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::RealSeconds, seconds}; }
// Until the next frame.
inline WaitAwaiter waitFrame() { return {WaitKind::Frame, 0}; }

}  // namespace sl
