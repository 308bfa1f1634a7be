// Headless play with one car: how many frames (one physics step each) a second run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Engine.h"
#include "core/SceneSwitcher.h"
#include "physics/PhysicsWorld.h"
#include "vehicle/CarController.h"
#include "vehicle/DriveInput.h"

namespace {

// The test track's car driving a gentle curve: ten seconds of 60 fps frames an iteration.
void BM_CarTenSeconds(benchmark::State& state) {
    sl::Engine engine({VEHICLE_SCENES, true});
    sl::PhysicsWorld::attach(engine);
    std::string error;
    if (!engine.scenes().setBuildList(VEHICLE_SCENES, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double speed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes().load("Track", true);
        engine.runFrame(engine.frameSeconds());
        sl::DriveInput::set(sl::DriveSource::Console, {0.8f, 0.3f, 0});
        state.ResumeTiming();
        for (int i = 0; i < 600; ++i) engine.runFrame(engine.frameSeconds());
        state.PauseTiming();
        auto* car = sl::CarController::active();
        if (!car) {
            state.SkipWithError("no car on the track");
            break;
        }
        speed += car->speedKmh();
        state.ResumeTiming();
    }
    // Shows that the car drove: its speed after ten seconds.
    state.counters["kmh"] = speed / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_CarTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
