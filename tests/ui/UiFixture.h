#pragma once
// A headless engine whose build list is this folder's scenes, with one scene open and
// helpers to reach its objects and components.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ClickCounter.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/SceneSwitcher.h"
#include "core/World.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiInput.h"

namespace sl::test {

class UiFixture : public ::testing::Test {
protected:
    void open(const std::string& scene) {
        std::string error;
        ASSERT_TRUE(engine.scenes().setBuildList(SL_UI_SCENES, error)) << error;
        engine.scenes().load(scene, true);
        step();
        ASSERT_NE(World::find("/Canvas"), nullptr) << "scene " << scene << " did not open";
    }
    void step() { engine.runFrame(engine.frameSeconds()); }

    GameObject& object(const std::string& path) {
        GameObject* o = World::find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error(std::string("no ") + T::className() + " on " + path);
        return *c;
    }
    ClickCounter& counter() { return component<ClickCounter>("/Counter"); }
    // The path of the element a click at (x, y) reaches, or "none".
    std::string tapped(float x, float y) {
        const UiHit hit = input.click(x, y);
        return hit ? hit.element->path() : "none";
    }

    Engine engine{Engine::Options{"", true}};
    UiInput input{engine};
};

}  // namespace sl::test
