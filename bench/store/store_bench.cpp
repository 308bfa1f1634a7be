// Speed of the progress store: one durable write, one read from memory, and an open.
// The store file goes in the current folder (fsync on a tmpfs /tmp would cost
// nothing and say nothing); run from a folder on the disk the game will use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchStoreFile.h"
#include "store/ProgressStore.h"
#include "store/StoreBatch.h"

namespace {

std::vector<std::string> keyFamily(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("LevelsPlayed" + std::to_string(i));
    return keys;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) { return micros[static_cast<size_t>(fraction * (micros.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void DurableSetInt(benchmark::State& state) {
    BenchStoreFile file("store_bench");
    const auto store = sl::ProgressStore::open(file.path());
    if (!store->persistent()) {
        state.SkipWithError(store->problem().c_str());
        return;
    }
    const std::vector<std::string> keys = keyFamily(100);
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->setInt(keys[i % keys.size()], i);
        store->flush();  // on the disk: the frame itself only hands it over (store_writer_bench)
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    reportPercentiles(state, micros);
}
BENCHMARK(DurableSetInt)->Unit(benchmark::kMicrosecond);

// One win step (level record, coins, a counter and a 3 KB text), waited for until it is
// on the disk, as each way of keeping it would: 0, in the log only (the store before
// each step was copied into the main file); 1, in the log and then copied into the
// main file and the log emptied (the store now); 2, a rollback journal with the
// folder synced after each commit (synchronous=EXTRA, without which the journal's
// deletion may not survive a power cut and roll the step back).
void DurableWinStep(benchmark::State& state) {
    static const char* const kModes[] = {"log only", "log copied into the file", "rollback journal"};
    const int mode = int(state.range(0));
    state.SetLabel(kModes[mode]);
    sl::ProgressStore::Options options;
    options.checkpointEveryStep = mode == 1;
    if (mode == 2) {
        options.journalMode = "DELETE";
        options.synchronous = "EXTRA";
    }
    BenchStoreFile file("store_bench", "step" + std::to_string(mode));
    sl::ProgressStore::setLogSink([](const std::string&) {});  // "stays in journal mode delete"
    const auto store = sl::ProgressStore::open(file.path(), options);
    sl::ProgressStore::setLogSink(nullptr);
    if (!store->persistent()) {
        state.SkipWithError(store->problem().c_str());
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            sl::StoreBatch step(*store);
            store->setInt("PlayedLevel", i % 40);
            store->setInt("Coins", i);
            store->setInt("LevelsWon" + std::to_string(i % 40), i);
            store->setString("Email", std::string(3000, char('a' + i % 26)));
        }
        store->flush();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    reportPercentiles(state, micros);
}
BENCHMARK(DurableWinStep)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void GetInt(benchmark::State& state) {
    const auto store = sl::ProgressStore::inMemory();
    const std::vector<std::string> keys = keyFamily(1000);
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[i]));
        i = (i + 1) % keys.size();
    }
}
BENCHMARK(GetInt);

// Opening a store of 10,000 values: the whole-file check, the layout and every
// row's checksum, before the first frame.
void OpenWith10kValues(benchmark::State& state) {
    BenchStoreFile file("store_bench");
    {
        const auto store = sl::ProgressStore::open(file.path());
        sl::StoreBatch all(*store);
        for (int i = 0; i < 10000; ++i) store->setInt("LevelsPlayed" + std::to_string(i), i);
    }
    for (auto _ : state) benchmark::DoNotOptimize(sl::ProgressStore::open(file.path()));
}
BENCHMARK(OpenWith10kValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
