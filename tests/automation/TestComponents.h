#pragma once
// Small components the console tests drive: Probe has a field of every kind and an
// operation for each event; Marker has statics and is never live in the scenes.
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Handle.h"
#include "core/Math.h"
#include "core/Reflect.h"

namespace sl::test {

class Probe : public Component {
    SL_COMPONENT(Probe)
public:
    void update() override { ++ticks_; }

    void addOne() { ++count_; }
    void addMany(int n) { count_ += n; }
    void scale(float factor) { step_ *= factor; }
    void rename(const std::string& title) { title_ = title; }
    void point(GameObject* target) { target_ = target; }
    void showTarget(bool on);
    void destroyTarget();
    void load(const std::string& scene);
    void chatter();  // one of each event, in a known order
    Routine later();

private:
    int count_ = 0;
    float step_ = 1;
    std::string title_;
    Handle<GameObject> target_;
    Handle<Probe> partner_;
    std::vector<Handle<GameObject>> items_;
    Vec3 offset_{0};
    Color tint_{1, 1, 1, 1};
    int ticks_ = 0;
};

class Marker : public Component {
    SL_COMPONENT(Marker)
public:
    static int version;
    static std::string motto;

private:
    float weight_ = 2;
};

}  // namespace sl::test
