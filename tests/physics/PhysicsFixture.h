#pragma once
// A headless engine with its physics world attached, this folder's scenes as the
// build list, captured error lines, and helpers to build bodies in code.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace sl::test {

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() : engine({SL_PHYSICS_SCENES, true}), world(PhysicsWorld::attach(engine)) {
        logId_ = DebugLog::lines().connect([this](LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
        std::string error;
        EXPECT_TRUE(engine.scenes().setBuildList(SL_PHYSICS_SCENES, error)) << error;
    }
    ~PhysicsFixture() override { logId_.disconnect(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.runFrame(engine.frameSeconds());
    }

    // Loads a scene at once; it is live after this call.
    void open(const std::string& name) {
        engine.scenes().load(name, true);
        step();
        if (engine.activeScene().name() != name) throw std::runtime_error("scene " + name + " did not open");
    }

    GameObject& object(const std::string& path) {
        GameObject* o = engine.findObject(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    // A live root object, built by `setup` before it goes live.
    template <class Setup>
    GameObject& spawn(const std::string& name, const Vec3& position, Setup&& setup) {
        auto o = std::make_unique<GameObject>(name);
        o->setPosition(position);
        o->setActive(false);
        GameObject* raw = engine.activeScene().addRoot(std::move(o));
        setup(*raw);
        raw->setActive(true);
        return *raw;
    }

    Engine engine;
    PhysicsWorld& world;
    std::vector<std::string> errors;

private:
    sl::Connection logId_;
};

}  // namespace sl::test
