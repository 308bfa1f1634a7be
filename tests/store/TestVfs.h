#pragma once
// A SQLite file layer for tests, over the default one. It records every write,
// truncation, sync, creation and deletion, and when the folder's entries reach the
// disk (so a power cut at any point can be replayed: filesAfterPowerCut), can make
// its calls fail from a chosen one on (a failing disk), and can
// make every sync slow, or hold syncs until the test lets them go (a slow disk).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace sl::test {

class TestVfs {
public:
    enum class Fault { None, Eio, ShortWrite, DiskFull, FailedSync };

    struct Event {
        // Create and Remove change the folder's entries, which a power cut keeps only once
        // a FolderSync follows: SQLite syncs the folder at a journal's or log's first
        // sync, and at a deletion it asks to be synced.
        enum Kind { Write, Truncate, Sync, Create, Remove, FolderSync, Mark } kind;
        std::string file;         // base name; "" for a mark
        std::int64_t offset = 0;  // the write's offset, the truncation's size
        std::string bytes;        // what a write wrote
    };

    // Registers it (once per process) under name, not as the default.
    static TestVfs& instance();
    static constexpr const char* kName = "sl-test";

    // Recording: from start() on, until stop().
    void startRecording();
    void stopRecording();
    const std::vector<Event>& events() const { return events_; }
    // A point in the recording that the test names (a step acknowledged).
    void mark();

    // Faults: every counted call from the given one on (0 = the next) fails with
    // fault, one call only when once; clearFault() heals the disk.
    void failFrom(std::int64_t call, Fault fault, bool once);
    void clearFault();
    std::int64_t calls() const { return calls_; }  // counted so far
    std::int64_t faultsInjected() const { return injected_; }

    // A slow disk: every sync takes this much longer (0: as the disk takes it).
    void setSyncDelay(std::chrono::microseconds delay) { syncDelay_ = delay; }
    // Syncs wait from holdSyncs() until releaseSyncs(), each at most `longest`, so a
    // test can look at the store while its writer is in the middle of a commit.
    void holdSyncs(std::chrono::milliseconds longest = std::chrono::seconds(10));
    void releaseSyncs();
    int syncsWaiting() const { return waiting_; }  // held right now
    std::int64_t syncsDone() const { return syncsDone_; }  // since the process started
    void beforeSync();  // called by the file layer
    void afterSync() { ++syncsDone_; }

    // Called by the file layer.
    void record(Event event);
    int fault(const char* method);  // SQLITE_OK, or the error this call returns
    Fault currentFault() const { return fault_; }

private:
    TestVfs() = default;

    // The store's writer thread calls in too.
    bool recording_ = false;
    std::vector<Event> events_;
    std::atomic<std::int64_t> calls_ = 0;
    std::atomic<std::int64_t> failFrom_ = -1;
    std::atomic<bool> once_ = false;
    std::atomic<Fault> fault_ = Fault::None;
    std::atomic<std::int64_t> injected_ = 0;
    std::atomic<std::chrono::microseconds> syncDelay_{std::chrono::microseconds(0)};
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::chrono::milliseconds longestHold_{0};
    std::atomic<int> waiting_ = 0;
    std::atomic<std::int64_t> syncsDone_ = 0;
};

// Commits recorded from event `from` on: syncs of the log after frames were written
// to it (a new log's header is synced on its own first, and copying the log into the
// main file syncs it again with nothing new in it).
long commitsSince(const std::vector<TestVfs::Event>& events, size_t from);

// The files as a power cut right before event `at` would leave them: the folder's
// entries as of its last sync, each file's bytes as of its last sync, plus none
// (keepPart false) or a random part of what changed since (entries, and writes torn
// at 512-byte sectors). `before` holds the files as they were, all on the disk, when
// the recording started (as a killed process leaves them).
using Files = std::map<std::string, std::string>;
Files filesAfterPowerCut(const std::vector<TestVfs::Event>& events, size_t at, bool keepPart, std::mt19937& random,
                         const Files& before = {});

}  // namespace sl::test
