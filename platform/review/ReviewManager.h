#pragma once
// The regional app store's in-app review, as the game calls it: initialise, request a
// review flow, then launch it. Each request and launch answers through exactly one of
// its two callbacks, on the main thread, in the input phase of the frame after the
// call (never inside it), so a callback may safely call back in. Every call is
// announced on calls() as "init", "request" or "launch".
//
// How it answers:
//   dialog    (the default, the desktop) a request succeeds; a launch opens the
//             live ReviewDialog of the scene, whose buttons answer; with none, it fails
//   scripted  (the console) both answer as setAnswer() says; succeed unless told
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Signal.h"

namespace sl {

class Engine;

enum class ReviewAnswer { Succeed, Fail };

class ReviewManager {
public:
    using Callback = std::function<void()>;

    // The current engine's (only while there is one): each engine has its own, scripted
    // or not, with its own answers due.
    static ReviewManager& instance();
    ReviewManager() = default;  // made by the engine, as its service

    // Returns the SDK's success flag at once.
    bool init();
    void requestReviewFlow(Callback onFailure, Callback onSuccess);
    void launchReviewFlow(Callback onFailure, Callback onSuccess);

    void setScripted(bool scripted) { scripted_ = scripted; }
    bool scripted() const { return scripted_; }
    void setAnswer(ReviewAnswer answer) { answer_ = answer; }
    ReviewAnswer answer() const { return answer_; }

    // Runs the callback in the input phase of the next frame; dropped when there is no
    // engine. The dialog answers through this too.
    void deliverLater(Callback callback);
    // Answers not delivered yet.
    size_t pendingCount() const { return pending_.size(); }

    // The current engine's (only while there is one).
    static Signal<const std::string&>& calls();

private:
    struct Pending {
        std::uint64_t frame;  // asked for in this frame: delivered in a later one
        Callback callback;
    };
    void hookInto(Engine& engine);
    void deliverDue(std::uint64_t frame);
    void answerScripted(const Callback& onFailure, const Callback& onSuccess);
    void openDialog(Callback onFailure, Callback onSuccess);

    bool scripted_ = false;
    ReviewAnswer answer_ = ReviewAnswer::Succeed;
    std::vector<Pending> pending_;
    bool hooked_ = false;  // to its engine's input phase
};

}  // namespace sl
