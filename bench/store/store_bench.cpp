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
