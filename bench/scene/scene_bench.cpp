// The level scene, all forty courses in one file: read, built, made live and its
// level set up (the first frame), as the game does behind its loading wait; and the
// level's world merged into its meshes, which a window's first picture of it does.
#include <benchmark/benchmark.h>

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

void BM_LevelSceneLoad(benchmark::State& state) {
    const std::string file = std::string(GAME_ASSETS) + "/Scenes/GamePlay.json";
    sl::Analytics::setOutputFile("");
    auto store = sl::ProgressStore::inMemory();
    sl::Store::use(store.get());
    sl::Store::setInt("OpenedLevel", int(state.range(0)));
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
        engine.reset();
        state.ResumeTiming();
    }
    sl::Store::use(nullptr);
    state.counters["scene_bytes"] = double(std::filesystem::file_size(file));
}
BENCHMARK(BM_LevelSceneLoad)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
