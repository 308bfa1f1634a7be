#pragma once
// An engine with the RedBox scene open (a red box on grey ground, a main camera
// looking at it, a backup camera looking away), headless or windowed.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/SceneSwitcher.h"
#include "core/World.h"

namespace sl::test {

inline std::unique_ptr<Engine> openRedBox(bool headless) {
    auto engine = std::make_unique<Engine>(Engine::Options{SL_RENDER_SCENES, headless});
    std::string error;
    if (!engine->scenes().setBuildList(SL_RENDER_SCENES, error)) throw std::runtime_error(error);
    engine->scenes().load("RedBox", true);
    engine->runFrame(engine->frameSeconds());
    return engine;
}

template <class T>
T& componentOn(const std::string& path) {
    GameObject* o = World::find(path);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no " + std::string(T::className()) + " on " + path);
    return *c;
}

}  // namespace sl::test
