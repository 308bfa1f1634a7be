// What the progress store costs a frame while the disk is slow, and what opening the
// store costs as it grows.
//
// WinFrameOnASlowDisk: the engine's frames, headless and empty, with the store's
// writes hooked up as the game does it (FrameCommits), on a file layer that adds
// 20 ms to every sync. Every 30th frame is a win: one step writing the level record,
// the coins and the counters. /WaitingInTheFrame flushes the win inside its frame, as
// the store did before its writer thread (every step committed before the call
// returned); /HandedToTheWriter is the game now. Counters: the win frames' and the
// other frames' times, in ms.
//
// OpenStore/N: opening a store of N values (closing it is not timed).
//
// The store files go in the current folder (fsync on a tmpfs /tmp would cost nothing
// and say nothing); run from a folder on the disk the game will use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchStoreFile.h"
#include "FrameCommits.h"
#include "TestVfs.h"
#include "core/Engine.h"
#include "store/ProgressStore.h"
#include "store/StoreBatch.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSlowSync = std::chrono::milliseconds(20);
constexpr int kFramesPerWin = 30;

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(fraction * double(values.size() - 1))];
}

void win(sl::ProgressStore& store, int level) {
    sl::StoreBatch step(store);
    store.setInt("PlayedLevel", level);
    store.setInt("Coins", store.getInt("Coins") + 90);
    store.setInt("LevelsPlayed" + std::to_string(level + 1), 1);
    store.setInt("BestTime" + std::to_string(level), 41000 + level);
}

void WinFrameOnASlowDisk(benchmark::State& state) {
    const bool waitInTheFrame = state.range(0) == 0;
    BenchStoreFile file("store_writer_bench", waitInTheFrame ? "waiting" : "handed");
    sl::test::TestVfs& vfs = sl::test::TestVfs::instance();
    sl::ProgressStore::Options options;
    options.vfs = sl::test::TestVfs::kName;
    std::vector<double> winFrames, otherFrames;
    {
        const auto store = sl::ProgressStore::open(file.path(), options);
        if (!store->persistent()) {
            state.SkipWithError(store->problem().c_str());
            return;
        }
        sl::Engine engine(sl::Engine::Options{"", true});
        FrameCommits commits(engine, *store);
        int frame = 0;
        sl::Connection hook = engine.phase(sl::FramePhase::Physics).connect([&](double) {
            if (frame % kFramesPerWin != kFramesPerWin - 1) return;
            win(*store, frame / kFramesPerWin + 1);
            if (waitInTheFrame) store->flush();
        });
        vfs.setSyncDelay(kSlowSync);
        for (auto _ : state) {
            const auto start = Clock::now();
            engine.runFrame(engine.frameSeconds());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            (frame % kFramesPerWin == kFramesPerWin - 1 ? winFrames : otherFrames).push_back(ms);
            ++frame;
        }
        hook.disconnect();
    }  // the store waits for its writer here, outside the frames
    vfs.setSyncDelay(std::chrono::microseconds(0));
    state.counters["win_frame_p50_ms"] = percentile(winFrames, 0.5);
    state.counters["win_frame_max_ms"] = percentile(winFrames, 1.0);
    state.counters["other_frame_p50_ms"] = percentile(otherFrames, 0.5);
    state.counters["other_frame_p99_ms"] = percentile(otherFrames, 0.99);
    state.counters["other_frame_max_ms"] = percentile(otherFrames, 1.0);
}
BENCHMARK(WinFrameOnASlowDisk)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("handedToTheWriter")
    ->Iterations(20 * kFramesPerWin)
    ->Unit(benchmark::kMillisecond);

void OpenStore(benchmark::State& state) {
    const int rows = int(state.range(0));
    BenchStoreFile file("store_writer_bench", std::to_string(rows));
    {
        const auto store = sl::ProgressStore::open(file.path());
        sl::StoreBatch all(*store);
        for (int i = 0; i < rows; ++i) store->setInt("LevelsPlayed" + std::to_string(i), i);
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto store = sl::ProgressStore::open(file.path());
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        state.PauseTiming();
        if (!store->problem().empty()) state.SkipWithError(store->problem().c_str());
        store.reset();
        state.ResumeTiming();
    }
    state.counters["p50_ms"] = percentile(micros, 0.5) / 1000;
    state.counters["max_ms"] = percentile(micros, 1.0) / 1000;
}
BENCHMARK(OpenStore)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
