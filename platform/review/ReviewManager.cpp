#include "review/ReviewManager.h"

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/World.h"
#include "review/ReviewDialog.h"

namespace sl {

ReviewManager& ReviewManager::instance() { return Engine::get().service<ReviewManager>(); }

namespace {

// The calls made while one engine runs, for its console.
struct ReviewSignals {
    Signal<const std::string&> calls;
};

void announce(const std::string& call) {
    if (Engine::exists()) ReviewManager::calls().emit(call);
}

}  // namespace

Signal<const std::string&>& ReviewManager::calls() { return Engine::get().service<ReviewSignals>().calls; }

bool ReviewManager::init() {
    announce("init");
    return true;
}

void ReviewManager::requestReviewFlow(Callback onFailure, Callback onSuccess) {
    announce("request");
    if (scripted_)
        answerScripted(onFailure, onSuccess);
    else
        deliverLater(std::move(onSuccess));  // the desktop always has a flow to offer
}

void ReviewManager::launchReviewFlow(Callback onFailure, Callback onSuccess) {
    announce("launch");
    if (scripted_) {
        answerScripted(onFailure, onSuccess);
        return;
    }
    // The dialog is looked for when the answer is due, in the scene live then.
    deliverLater([this, onFailure = std::move(onFailure), onSuccess = std::move(onSuccess)] {
        openDialog(onFailure, onSuccess);
    });
}

void ReviewManager::answerScripted(const Callback& onFailure, const Callback& onSuccess) {
    deliverLater(answer_ == ReviewAnswer::Succeed ? onSuccess : onFailure);
}

void ReviewManager::openDialog(Callback onFailure, Callback onSuccess) {
    ReviewDialog* dialog = World::findFirst<ReviewDialog>();
    if (!dialog) {
        DebugLog::warning("review: no review dialog in this scene; the flow fails");
        // Called directly, because openDialog itself already runs from the queue, in a later frame
        // than the launch.
        if (onFailure) onFailure();
        return;
    }
    dialog->open(std::move(onFailure), std::move(onSuccess));
}

void ReviewManager::deliverLater(Callback callback) {
    if (!callback) return;
    if (!Engine::exists()) {
        DebugLog::warning("review: no engine to answer on; the answer is dropped");
        return;
    }
    Engine& engine = Engine::get();
    hookInto(engine);
    pending_.push_back({engine.clock().frame(), std::move(callback)});
}

// The manager is this engine's service: it lives as long as the phase can call it.
void ReviewManager::hookInto(Engine& engine) {
    if (hooked_) return;
    hooked_ = true;
    engine.phase(FramePhase::Input).connectForever([this, &engine](double) { deliverDue(engine.clock().frame()); });
}

void ReviewManager::deliverDue(std::uint64_t frame) {
    // Due callbacks leave pending_ before the first one runs, since a callback can reach
    // deliverLater and change that vector.
    std::vector<Callback> due;
    std::erase_if(pending_, [&](Pending& p) {
        // An answer asked for in frame 10 stays queued while the frame is 10 and goes out at 11.
        if (p.frame >= frame) return false;
        due.push_back(std::move(p.callback));
        return true;
    });
    // A callback may ask again: that answer waits for the next frame.
    for (Callback& callback : due) {
        // Caught one at a time, so a callback that throws does not stop those after it.
        try {
            callback();
        } catch (const std::exception& e) {
            DebugLog::error(std::string("review: a callback failed: ") + e.what());
        } catch (...) {
            DebugLog::error("review: a callback failed");
        }
    }
}

}  // namespace sl
