#include "Engine.h"

#include <algorithm>

#include "ClassInfo.h"
#include "Component.h"
#include "DebugLog.h"
#include "GameObject.h"
#include "Guard.h"
#include "Scene.h"
#include "SceneSwitcher.h"

namespace sl {

static Engine* gEngine = nullptr;

Engine::Engine(Options options)
    : options_(std::move(options)),
      routines_(clock_),
      delayedCalls_(clock_),
      scenes_(std::make_unique<SceneSwitcher>(*this)),
      activeScene_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    if (gEngine) DebugLog::error("a second engine was created; the newest one is used");
    gEngine = this;
    activeScene_->setLive(true);
    persistent_->setLive(true);
}

Engine::~Engine() {
    // Tear the scenes down while the engine can still take calls from them.
    for (Scene* s : {activeScene_.get(), persistent_.get()})
        while (!s->roots().empty()) destroyNow(*s->roots().back());
    if (gEngine == this) gEngine = nullptr;
}

Engine& Engine::get() { return *gEngine; }
bool Engine::exists() { return gEngine != nullptr; }

double Engine::frameSeconds() const { return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60); }

void Engine::requestQuit() {
    quitRequested_ = true;
    quitRequests_.emit();
}

void Engine::setInterrupted(bool interrupted) {
    if (interrupted == interrupted_) return;
    interrupted_ = interrupted;
    interruptions_.emit(interrupted);
}

void Engine::runFrame(double realSeconds) {
    clock_.advance(realSeconds);
    const double dt = clock_.deltaTime();
    phase(FramePhase::StartOfFrame).emit(dt);
    runStarts();
    phase(FramePhase::Input).emit(dt);
    phase(FramePhase::Physics).emit(dt);
    runUpdates(false);
    routines_.runDue();
    delayedCalls_.runDue();
    runUpdates(true);
    phase(FramePhase::Render).emit(dt);
    endOfFrame();
}

void Engine::queueStart(Component& component) {
    component.startQueued_ = true;
    pendingStarts_.push_back(&component);
}

void Engine::runStarts() {
    // Objects switched on by a start step start in the same pass.
    while (!pendingStarts_.empty()) {
        auto batch = std::exchange(pendingStarts_, {});
        std::stable_sort(batch.begin(), batch.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
            const int ra = a ? a->startRank_ : 0, rb = b ? b->startRank_ : 0;
            return ra < rb;
        });
        for (auto& h : batch) {
            Component* c = h.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledLive_ || !c->isLive() || c->gameObject()->isPendingDestroy()) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
}

static void collectTree(GameObject& o, std::vector<Component*>& out) {
    if (!o.isLive() || o.isPendingDestroy()) return;
    for (auto& c : o.components()) out.push_back(c.get());
    for (auto& child : o.children()) collectTree(*child, out);
}

void Engine::collectLive(std::vector<Component*>& out) const {
    for (Scene* s : {activeScene_.get(), persistent_.get()})
        for (auto& root : s->roots()) collectTree(*root, out);
}

void Engine::runUpdates(bool late) {
    frameList_.clear();
    collectLive(frameList_);
    for (Component* c : frameList_) {
        // Checked per call: an earlier update may have switched this one off.
        if (!c->started_ || !c->enabledLive_ || !c->gameObject()->isLive() || c->gameObject()->isPendingDestroy())
            continue;
        if (late) {
            if (c->lateUpdates_) guarded(*c, "lateUpdate", [&] { c->lateUpdate(); });
        } else if (c->updates_) {
            guarded(*c, "update", [&] { c->update(); });
        }
    }
}

void Engine::destroy(GameObject& object) {
    if (object.isPendingDestroy()) return;
    object.markPendingDestroy();
    // Its components get no further calls: routines end now, not at the end of the frame.
    std::vector<Component*> comps;
    std::function<void(GameObject&)> all = [&](GameObject& o) {
        for (auto& c : o.components()) comps.push_back(c.get());
        for (auto& ch : o.children()) all(*ch);
    };
    all(object);
    for (Component* c : comps) routines_.stopAll(c);
    pendingDestroys_.push_back(&object);
}

void Engine::destroyNow(GameObject& object) {
    object.markPendingDestroy();
    std::function<void(GameObject&)> teardown = [&](GameObject& o) {
        for (auto& c : o.components()) {
            c->disableStep();
            routines_.stopAll(c.get());
            delayedCalls_.cancelAll(c.get());
        }
        for (auto& c : o.components())
            if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
        for (auto& ch : o.children()) teardown(*ch);
    };
    teardown(object);
    if (GameObject* parent = object.parent())
        parent->detachChild(&object);  // freed here
    else if (Scene* s = object.scene())
        s->takeRoot(&object);
}

void Engine::runDestructions() {
    // A teardown or a new scene's creation steps may ask for more: all go this frame.
    while (!pendingDestroys_.empty()) {
        auto doomed = std::exchange(pendingDestroys_, {});
        for (auto& h : doomed)
            if (GameObject* o = h.get()) destroyNow(*o);
    }
}

void Engine::endOfFrame() {
    runDestructions();
    scenes_->endOfFrame();
    runDestructions();
    phase(FramePhase::EndOfFrame).emit(clock_.deltaTime());
}

void Engine::makePersistent(GameObject& object) {
    GameObject* root = object.root();
    if (root->scene() == persistent_.get() || !root->scene()) return;
    auto owned = root->scene()->takeRoot(root);
    if (owned) persistent_->addRoot(std::move(owned));
}

void Engine::activateScene(std::unique_ptr<Scene> scene) {
    while (!activeScene_->roots().empty()) destroyNow(*activeScene_->roots().back());
    activeScene_ = std::move(scene);
    activeScene_->setLive(true);
    // A creation step may move its root to the persistent objects: walk a copy.
    std::vector<Handle<GameObject>> roots;
    for (auto& r : activeScene_->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) r->refreshLive();
    sceneActivated_.emit(activeScene_->name());
}

GameObject* Engine::findObject(std::string_view path) const {
    if (GameObject* o = activeScene_->find(path)) return o;
    return persistent_->find(path);
}

// Look-ups see every object active in the hierarchy, also one whose creation step
// has not run yet because an earlier object of its scene is still being created.
static void collectActive(GameObject& o, const std::function<void(GameObject&)>& visit) {
    if (!o.activeSelf() || o.isPendingDestroy()) return;
    visit(o);
    for (size_t i = 0; i < o.childCount(); ++i) collectActive(*o.child(i), visit);
}

void Engine::forEachActive(const std::function<void(GameObject&)>& visit) const {
    for (Scene* s : {activeScene_.get(), persistent_.get()})
        if (s->isLive())
            for (auto& root : s->roots()) collectActive(*root, visit);
}

std::vector<Component*> Engine::findLive(const ClassInfo& cls) const {
    std::vector<Component*> out;
    forEachActive([&](GameObject& o) {
        for (auto& c : o.components())
            if (&c->classInfo() == &cls) out.push_back(c.get());
    });
    return out;
}

Component* Engine::findFirstLive(const ClassInfo& cls) const {
    auto all = findLive(cls);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Engine::findLiveWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachActive([&](GameObject& o) {
        if (o.compareTag(tag)) out.push_back(&o);
    });
    return out;
}

}  // namespace sl
