#pragma once
// A headless engine whose build list is this folder's scenes, with the debug log's
// errors captured and helpers to step frames and reach objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Probe.h"
#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/SceneSwitcher.h"
#include "core/World.h"

namespace sl::test {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : engine({SL_TEST_SCENES_DIR, true}) {
        logId_ = DebugLog::lines().connect([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
        std::string error;
        EXPECT_TRUE(engine.scenes().setBuildList(SL_TEST_SCENES_DIR, error)) << error;
        Probe::log().clear();
    }
    ~EngineFixture() override { logId_.disconnect(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(engine.frameSeconds());
    }

    // Steps until `done` holds and returns how many frames that took; limit + 1 when
    // it never did.
    int framesUntil(const std::function<bool()>& done, int limit = 5000) {
        for (int n = 1; n <= limit; ++n) {
            step();
            if (done()) return n;
        }
        return limit + 1;
    }

    // Loads a scene as the game does and runs the frame at whose end it becomes
    // active; the scene's starts and first updates come with the next step().
    void open(const std::string& name) {
        SceneManager::loadScene(name);
        step();
        if (engine.activeScene().name() != name)
            throw std::runtime_error("scene " + name + " did not open; active: " + engine.activeScene().name());
    }

    GameObject& object(const std::string& path) {
        GameObject* o = World::find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T = Probe>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    std::uint64_t frame() { return engine.clock().frame(); }

    Engine engine;
    std::vector<std::string> errors;

private:
    sl::Connection logId_;
};

}  // namespace sl::test
