#include "Engine.h"

#include <algorithm>
#include <utility>

#include "ClassInfo.h"
#include "Component.h"
#include "DebugLog.h"
#include "FreedMemory.h"
#include "GameObject.h"
#include "Guard.h"
#include "Scene.h"
#include "SceneSwitcher.h"

namespace sl {

namespace {

// The newest engine alive on this thread (each links to the one before it), and the
// innermost scope's. Plain pointers: an engine may outlive the thread's other objects.
thread_local Engine* tNewest = nullptr;
thread_local Engine* tScoped = nullptr;

}  // namespace

Engine* Engine::current() { return tScoped ? tScoped : tNewest; }
Engine& Engine::get() { return *current(); }
bool Engine::exists() { return current() != nullptr; }

Engine::Scope::Scope(Engine& engine) : outer_(tScoped) { tScoped = &engine; }
Engine::Scope::~Scope() { tScoped = outer_; }

Engine::Engine(Options options)
    : options_(std::move(options)),
      routines_(clock_),
      delayedCalls_(clock_),
      scenes_(std::make_unique<SceneSwitcher>(*this)),
      activeScene_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    older_ = std::exchange(tNewest, this);
    activeScene_->setLive(true);
    persistent_->setLive(true);
}

Engine::~Engine() {
    {
        // Tear the scenes down, then the services, while the engine can still take calls from them.
        Scope scope(*this);
        for (Scene* s : {activeScene_.get(), persistent_.get()})
            while (!s->roots().empty()) destroyNow(*s->roots().back());
        auto services = std::exchange(services_, {});
        services.clear();
    }
    for (Engine** link = &tNewest; *link; link = &(*link)->older_)
        if (*link == this) {
            *link = older_;
            break;
        }
}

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
    Scope scope(*this);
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

void Engine::runUpdates(bool late) {
    // A copy: an update may switch objects on or off, and the lists change with them.
    frameList_ = late ? live_.lateUpdating() : live_.updating();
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
    Scope scope(*this);
    while (!activeScene_->roots().empty()) destroyNow(*activeScene_->roots().back());
    activeScene_ = std::move(scene);
    live_.forget();
    activeScene_->setLive(true);
    // A creation step may move its root to the persistent objects: walk a copy.
    std::vector<Handle<GameObject>> roots;
    for (auto& r : activeScene_->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r) r->refreshLive();
    sceneActivated_.emit(activeScene_->name());
    FreedMemory::giveBack();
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

std::vector<Component*> Engine::findLive(const ClassInfo& cls) const { return live_.ofClass(cls); }

Component* Engine::findFirstLive(const ClassInfo& cls) const {
    const auto& all = live_.ofClass(cls);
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
