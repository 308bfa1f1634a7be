// How the progress store's costs grow with the values it holds, 100 to 100,000 rows,
// through its public interface only: opening it, reading a value, and one durable
// write. The files go in the current folder, as for store_bench (fsync on a tmpfs
// would cost nothing and say nothing).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/ProgressStore.h"
#include "store/StoreBatch.h"

namespace {

std::string keyOf(int i) { return "LevelsPlayed" + std::to_string(i); }

// A store file holding `rows` values, made once per size for the whole run.
class SizedStoreFile {
public:
    explicit SizedStoreFile(int rows)
        : path_("store_size_bench-" + std::to_string(getpid()) + "-" + std::to_string(rows) + ".db") {
        removeAll();
        const auto store = sl::ProgressStore::open(path_);
        sl::StoreBatch all(*store);
        for (int i = 0; i < rows; ++i) store->setInt(keyOf(i), i);
    }
    ~SizedStoreFile() { removeAll(); }
    SizedStoreFile(const SizedStoreFile&) = delete;
    SizedStoreFile& operator=(const SizedStoreFile&) = delete;
    const std::string& path() const { return path_; }

    static const SizedStoreFile& of(int rows) {
        static std::map<int, std::unique_ptr<SizedStoreFile>> files;
        auto& file = files[rows];
        if (!file) file = std::make_unique<SizedStoreFile>(rows);
        return *file;
    }

private:
    void removeAll() const {
        std::filesystem::remove(path_);
        for (const std::string& suffix : sl::ProgressStore::companionSuffixes()) std::filesystem::remove(path_ + suffix);
    }
    std::string path_;
};

void BM_StoreOpen(benchmark::State& state) {
    const SizedStoreFile& file = SizedStoreFile::of(int(state.range(0)));
    for (auto _ : state) {
        auto store = sl::ProgressStore::open(file.path());
        if (!store->persistent()) {
            state.SkipWithError(store->problem().c_str());
            break;
        }
        state.PauseTiming();  // closing it is not part of the wait before the first frame
        store.reset();
        state.ResumeTiming();
    }
}

void BM_StoreRead(benchmark::State& state) {
    const int rows = int(state.range(0));
    const auto store = sl::ProgressStore::open(SizedStoreFile::of(rows).path());
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back(keyOf(int((long(i) * 7919) % rows)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[i]));
        i = (i + 1) % keys.size();
    }
}

// One value written and committed durably; the tail is what a frame that writes feels.
void BM_StoreDurableWrite(benchmark::State& state) {
    const int rows = int(state.range(0));
    const auto store = sl::ProgressStore::open(SizedStoreFile::of(rows).path());
    if (!store->persistent()) {
        state.SkipWithError(store->problem().c_str());
        return;
    }
    std::vector<double> micros;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Never the value the row holds: SQLite writes no page, and syncs nothing, for an unchanged row.
        store->setInt(keyOf(i % rows), -1 - i);
        store->flush();  // on the disk: the frame itself only hands the write over
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++i;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[size_t(q * double(micros.size() - 1))]; };
    if (!micros.empty()) {
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros.back();
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {100, 1000, 10000, 100000}) b->Arg(rows);
}

BENCHMARK(BM_StoreOpen)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreRead)->Apply(sizes);
// A set count of writes: a durable write mostly waits on the disk, and left to choose
// by CPU time the benchmark ran a quarter of a million of them (half a minute) a size.
BENCHMARK(BM_StoreDurableWrite)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
