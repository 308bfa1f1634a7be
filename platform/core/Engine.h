#pragma once
// The engine: owns the clocks, the loaded scenes, routines and delayed calls, and
// runs the frame in a fixed order:
//   advance time → start of frame → scene-start steps → input and UI presses → physics and triggers →
//   updates → routines and delayed calls → late updates (cameras) → render →
//   end of frame (destructions, scene switches)
//
// An engine owns everything that lives for a run: its scenes, its clocks, the signals
// the console and the shell listen to (its debug log, the services of other layers),
// so two engines can live side by side and nothing outlives the one it belongs to.
// The platform's static facades (Time, World, Application, DebugLog, ...) act on the
// current engine: the one running a frame on this thread, else the newest one alive.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "DebugLog.h"
#include "DelayedCalls.h"
#include "FrameClock.h"
#include "Handle.h"
#include "LiveComponents.h"
#include "RoutineScheduler.h"
#include "Signal.h"

namespace sl {

class ClassInfo;
class Component;
class GameObject;
class Scene;
class SceneSwitcher;

enum class FramePhase { StartOfFrame, Input, Physics, Render, EndOfFrame, Count };

class Engine {
public:
    struct Options {
        std::string assetRoot;  // holds Scenes/, settings and content
        bool headless = true;
    };
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine (see above); get() only while there is one.
    static Engine& get();
    static bool exists();
    static Engine* current();

    // Makes an engine the current one on this thread until the scope ends; the engine
    // makes itself current while it runs a frame, activates a scene or tears down.
    class Scope {
    public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* outer_;
    };

    // The debug-log lines written while this engine is current.
    Signal<LogLevel, const std::string&>& logLines() { return logLines_; }

    // A service of another layer that lives as long as this engine (its signals, its
    // stand-ins): made on first use, gone after the engine's scenes. Services are told
    // apart by their type's name, so T's must be the program's only one: two files'
    // structs of one name in anonymous namespaces compare equal under Clang.
    template <class T>
    T& service() {
        std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // The service if it has been made, else null.
    template <class T>
    T* findService() const {
        const auto found = services_.find(std::type_index(typeid(T)));
        return found == services_.end() ? nullptr : static_cast<T*>(found->second.get());
    }

    const Options& options() const { return options_; }
    FrameClock& clock() { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    SceneSwitcher& scenes() { return *scenes_; }

    // One whole frame of the given real duration.
    void runFrame(double realSeconds);
    // The real duration of a frame at the target frame rate (60 while none is set).
    double frameSeconds() const;

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    void requestQuit();
    bool quitRequested() const { return quitRequested_; }
    Signal<>& quitRequests() { return quitRequests_; }
    // The application is interrupted while it cannot have the player's attention: its
    // window lost the focus, was minimised or hidden, or the app went to the background.
    // The signal carries the new state and is told only of changes.
    void setInterrupted(bool interrupted);
    bool interrupted() const { return interrupted_; }
    Signal<bool>& interruptions() { return interruptions_; }

    // Systems of other layers hook into the frame here (the argument: scaled seconds).
    Signal<double>& phase(FramePhase p) { return phases_[size_t(p)]; }
    // A scene became the active scene.
    Signal<const std::string&>& sceneActivated() { return sceneActivated_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistent_; }
    void destroy(GameObject& object);  // at the end of the frame
    void makePersistent(GameObject& object);
    // Replaces every object that is not persistent; runs the new scene's creation steps.
    void activateScene(std::unique_ptr<Scene> scene);

    // Look-ups over the objects active in the hierarchy: the active scene in scene
    // order, then the persistent objects.
    GameObject* findObject(std::string_view path) const;
    std::vector<Component*> findLive(const ClassInfo& cls) const;
    Component* findFirstLive(const ClassInfo& cls) const;
    std::vector<GameObject*> findLiveWithTag(std::string_view tag) const;
    template <class T>
    T* findFirst() const {
        return static_cast<T*>(findFirstLive(T::staticClass()));
    }

    void queueStart(Component& component);

private:
    void runStarts();
    void runUpdates(bool late);
    void endOfFrame();
    void runDestructions();
    void forEachActive(const std::function<void(GameObject&)>& visit) const;
    void destroyNow(GameObject& object);

    Options options_;
    FrameClock clock_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    std::unique_ptr<SceneSwitcher> scenes_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistent_;
    // Kept up to date as the scenes change; look-ups are const to their callers.
    mutable LiveComponents live_{activeScene_, persistent_};
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<GameObject>> pendingDestroys_;
    std::vector<Component*> frameList_;
    Signal<double> phases_[size_t(FramePhase::Count)];
    Signal<const std::string&> sceneActivated_;
    Signal<> quitRequests_;
    Signal<bool> interruptions_;
    Signal<LogLevel, const std::string&> logLines_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    Engine* older_ = nullptr;  // the engine alive on this thread before this one
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool interrupted_ = false;
};

}  // namespace sl
