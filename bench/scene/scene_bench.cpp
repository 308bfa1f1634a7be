// The level scene, all forty courses in it (each built only when it is played): read,
// built, made live and its level set up (the first frame), as the game does behind its
// loading wait; and the
// level's world merged into its meshes, which a window's first picture of it does; and the
// same for generated scenes of more or fewer levels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <memory>
#include <string>

#include "analytics/Analytics.h"
#include "core/Engine.h"
#include "core/Scene.h"
#include "core/SceneLoader.h"
#include "physics/PhysicsWorld.h"
#include "render/ModelRenderer.h"
#include "store/ProgressStore.h"
#include "store/Store.h"

namespace {

// Read, built, made live and the level `level` set up, once an iteration.
void loadLevelScene(benchmark::State& state, const std::string& file, int level) {
    sl::Analytics::setOutputFile("");
    auto store = sl::ProgressStore::inMemory();
    sl::Store::use(store.get());
    sl::Store::setInt("OpenedLevel", level);
    // What the heap holds in the level, the engine and scene included (glibc's count of
    // bytes handed out): the memory the scene's size can move.
    double heapInLevel = 0;
    for (auto _ : state) {
        auto engine = std::make_unique<sl::Engine>(sl::Engine::Options{GAME_ASSETS, true});
        sl::PhysicsWorld::attach(*engine);
        std::string error;
        auto scene = sl::SceneLoader::load(file, "GamePlay", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine->activateScene(std::move(scene));
        engine->runFrame(engine->frameSeconds());
        for (sl::Component* c : engine->findLive(sl::ModelRenderer::staticClass()))
            benchmark::DoNotOptimize(static_cast<sl::ModelRenderer*>(c)->pieces().size());
        state.PauseTiming();  // tearing the engine down is not part of the wait
        heapInLevel = double(mallinfo2().uordblks);
        engine.reset();
        state.ResumeTiming();
    }
    sl::Store::use(nullptr);
    std::error_code ec;
    state.counters["scene_bytes"] = double(std::filesystem::file_size(file, ec));
    state.counters["heap_bytes"] = heapInLevel;
}

void BM_LevelSceneLoad(benchmark::State& state) {
    loadLevelScene(state, std::string(GAME_ASSETS) + "/Scenes/GamePlay.json", int(state.range(0)));
}
BENCHMARK(BM_LevelSceneLoad)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// How the load grows with the levels one scene holds: generated scenes of 1 to 400
// levels (bench/frame/make_bench_scenes.py, into the folder $STUNTLINE_BENCH_SCENES),
// level 1 set up.
void BM_LevelsInSceneFile(benchmark::State& state) {
    const char* folder = std::getenv("STUNTLINE_BENCH_SCENES");
    if (!folder || !*folder) {
        state.SkipWithError("STUNTLINE_BENCH_SCENES names no folder of generated scenes (scripts/bench.sh makes one)");
        return;
    }
    const std::string file = std::string(folder) + "/levels-" + std::to_string(state.range(0)) + "/GamePlay.json";
    if (!std::filesystem::exists(file)) {
        state.SkipWithError(("no " + file + ": run bench/frame/make_bench_scenes.py").c_str());
        return;
    }
    loadLevelScene(state, file, 1);
}
BENCHMARK(BM_LevelsInSceneFile)->Arg(1)->Arg(10)->Arg(20)->Arg(40)->Arg(80)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
