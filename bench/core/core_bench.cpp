// The engine's own costs: an idle headless frame, and starting and resuming routines.
#include <benchmark/benchmark.h>

#include "core/ClassBuilder.h"
#include "core/Engine.h"
#include "core/Reflect.h"
#include "core/Scene.h"

namespace {

class Idle : public sl::Component {
    SL_COMPONENT(Idle)
};

class Stepper : public sl::Component {
    SL_COMPONENT(Stepper)
public:
    sl::Routine oneFrame() { co_await sl::waitFrame(); }
    sl::Routine forever() {
        for (;;) co_await sl::waitFrame();
    }
};

SL_REGISTER_COMPONENT(Idle)
SL_REGISTER_COMPONENT(Stepper)
void Idle::reflect(sl::ClassBuilder<Idle>&) {}
void Stepper::reflect(sl::ClassBuilder<Stepper>&) {}

// A scene of `objects` live objects, each with a component that does nothing.
std::unique_ptr<sl::Engine> engineWith(int objects) {
    auto engine = std::make_unique<sl::Engine>(sl::Engine::Options{"", true});
    auto scene = std::make_unique<sl::Scene>("Bench");
    for (int i = 0; i < objects; ++i) {
        auto o = std::make_unique<sl::GameObject>("Object " + std::to_string(i));
        o->addComponent<Idle>();
        scene->addRoot(std::move(o));
    }
    engine->activateScene(std::move(scene));
    engine->runFrame(engine->frameSeconds());
    return engine;
}

void BM_IdleHeadlessFrame(benchmark::State& state) {
    auto engine = engineWith(int(state.range(0)));
    for (auto _ : state) engine->runFrame(engine->frameSeconds());
}
BENCHMARK(BM_IdleHeadlessFrame)->Arg(0)->Arg(100)->Arg(1000);

// Start a routine (it runs to its first wait at once) and resume it on the next frame.
void BM_RoutineStartAndResume(benchmark::State& state) {
    auto engine = engineWith(0);
    auto& holder = *engine->activeScene().addRoot(std::make_unique<sl::GameObject>("Holder"));
    auto* stepper = holder.addComponent<Stepper>();
    for (auto _ : state) {
        stepper->startRoutine(stepper->oneFrame());
        engine->runFrame(engine->frameSeconds());
    }
}
BENCHMARK(BM_RoutineStartAndResume);

// Resuming many waiting routines in one frame.
void BM_RoutineResume(benchmark::State& state) {
    auto engine = engineWith(0);
    auto& holder = *engine->activeScene().addRoot(std::make_unique<sl::GameObject>("Holder"));
    auto* stepper = holder.addComponent<Stepper>();
    for (int i = 0; i < state.range(0); ++i) stepper->startRoutine(stepper->forever());
    for (auto _ : state) engine->runFrame(engine->frameSeconds());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(1)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
