/*
 * Wraps SQLite's default file layer: each callback asks `fault()` whether to fail, forwards to the
 * real file, and records the change once it has succeeded. Opening goes through `vfsOpen`, which
 * pairs SQLite's handle with the real one and installs the method table that later calls on the
 * file go through. All callbacks reach one `TestVfs` instance, whose recording, fault settings and
 * sync hold are shared between the test's thread and the threads SQLite runs on. The recorded
 * events then feed two functions that need no disk: one counts commits, the other rebuilds the
 * files as a power cut would leave them.
 */
#include "TestVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace sl::test {
namespace {

// The default layer is looked up once and kept. Ours is registered as a non-default one, so this
// lookup cannot return it and make the forwarding call itself.
sqlite3_vfs* base() {
    static sqlite3_vfs* const found = sqlite3_vfs_find(nullptr);
    return found;
}

// SQLite allocates this as raw memory of `szOsFile` bytes and runs no constructors or destructors
// on it. `vfsOpen` therefore builds `name` in place and `fileClose` destroys it by hand.
struct File {
    sqlite3_file header;  // first: SQLite sees a File* as an sqlite3_file*
    sqlite3_file* real;
    std::string name;  // base name; "" for files without one (temporary)
    bool syncsFolder;  // a journal or log: its first sync syncs the folder too, as SQLite's unix layer does
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const std::string& nameOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->name; }

TestVfs& vfs() { return TestVfs::instance(); }

// The real file is closed before its memory is freed. The `File` itself is not freed here, since
// its memory belongs to SQLite.
int fileClose(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    sqlite3_free(f->real);
    f->name.~basic_string();
    return rc;
}

// `SQLITE_OK` is zero, so the `if` is taken only for an injected error, and the real file is then
// left untouched. The other counted calls use the same pattern.
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = vfs().fault("read")) return rc;
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = vfs().fault("write")) {
        if (vfs().currentFault() == TestVfs::Fault::ShortWrite && amount > 1) {
            // Part of it lands, as when the disk fills in the middle of a write.
            const int part = amount / 2;
            // Half of the write, rounded down, goes to the file and into the recording: of 4096
            // bytes, the first 2048. The guard on `amount` keeps this at one byte or more, and
            // SQLite still gets the error for the whole write.
            real(file)->pMethods->xWrite(real(file), buffer, part, offset);
            vfs().record(
                {TestVfs::Event::Write, nameOf(file), offset, std::string(static_cast<const char*>(buffer), part)});
        }
        return rc;
    }
    const int rc = real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
    if (rc == SQLITE_OK)
        vfs().record(
            {TestVfs::Event::Write, nameOf(file), offset, std::string(static_cast<const char*>(buffer), amount)});
    return rc;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = vfs().fault("truncate")) return rc;
    const int rc = real(file)->pMethods->xTruncate(real(file), size);
    if (rc == SQLITE_OK) vfs().record({TestVfs::Event::Truncate, nameOf(file), size, {}});
    return rc;
}

// An injected failure returns before the delay and the hold, and is not counted as a done sync.
// The hold comes before the real sync, so while a test holds it neither the Sync event nor the
// counter has moved.
int fileSync(sqlite3_file* file, int flags) {
    if (const int rc = vfs().fault("sync")) return rc;
    vfs().beforeSync();
    const int rc = real(file)->pMethods->xSync(real(file), flags);
    if (rc == SQLITE_OK) vfs().record({TestVfs::Event::Sync, nameOf(file), 0, {}});
    File* f = reinterpret_cast<File*>(file);
    if (rc == SQLITE_OK && f->syncsFolder) {
        // Cleared after the first successful sync, so later syncs of the same journal or log
        // record no further FolderSync. If the real sync fails, the flag stays set for the next
        // attempt.
        f->syncsFolder = false;
        vfs().record({TestVfs::Event::FolderSync, "", 0, {}});
    }
    vfs().afterSync();
    return rc;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int rc = vfs().fault("size")) return rc;
    return real(file)->pMethods->xFileSize(real(file), size);
}

int fileLock(sqlite3_file* file, int level) {
    if (const int rc = vfs().fault("lock")) return rc;
    return real(file)->pMethods->xLock(real(file), level);
}

int fileUnlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }

int fileCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}

int fileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}

int fileSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }

// Without memory-mapped I/O and shared memory, every write passes through here; the
// store runs in exclusive locking mode, which keeps the WAL index in its own memory.
int fileDeviceCharacteristics(sqlite3_file* file) { return real(file)->pMethods->xDeviceCharacteristics(real(file)); }

const sqlite3_io_methods kFileMethods = {
    1,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    // Version 1: no shared memory and no memory mapping.
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// Until the end of a successful open `pMethods` stays null, which tells SQLite not to call
// `xClose`. Each early return relies on that, because `name` is not built yet and `real` is unset
// or already freed.
int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    f->header.pMethods = nullptr;
    if (const int rc = vfs().fault("open")) return rc;
    // The real handle gets its own block because its size is known only at run time, from the
    // default layer.
    f->real = static_cast<sqlite3_file*>(sqlite3_malloc(base()->szOsFile));
    if (!f->real) return SQLITE_NOMEM;
    std::memset(f->real, 0, base()->szOsFile);
    std::error_code error;
    // Asked before the real open, which may itself create the file. The `error_code` overload
    // keeps a failed check from throwing through SQLite's C code.
    const bool existed = name && std::filesystem::exists(name, error);
    const int rc = base()->xOpen(base(), name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A layer may set `pMethods` even when its open fails, and then the handle must still be
        // closed before its memory goes.
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        sqlite3_free(f->real);
        return rc;
    }
    new (&f->name) std::string(name ? std::filesystem::path(name).filename().string() : "");
    const bool creates = (flags & SQLITE_OPEN_CREATE) != 0;
    f->syncsFolder = creates && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
    if (creates && name && !existed) vfs().record({TestVfs::Event::Create, f->name, 0, {}});
    f->header.pMethods = &kFileMethods;
    return SQLITE_OK;
}

// A deletion that fails, for example because the file is not there, records nothing. Without
// `syncDir` only Remove is recorded, so a replayed power cut can bring the file back until some
// later FolderSync.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = vfs().fault("delete")) return rc;
    const int rc = base()->xDelete(base(), name, syncDir);
    if (rc != SQLITE_OK) return rc;
    vfs().record({TestVfs::Event::Remove, std::filesystem::path(name).filename().string(), 0, {}});
    if (syncDir) vfs().record({TestVfs::Event::FolderSync, "", 0, {}});
    return rc;
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (const int rc = vfs().fault("access")) return rc;
    return base()->xAccess(base(), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base()->xFullPathname(base(), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return base()->xDlOpen(base(), name); }
void vfsDlError(sqlite3_vfs*, int size, char* out) { base()->xDlError(base(), size, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* name))(void) { return base()->xDlSym(base(), handle, name); }
void vfsDlClose(sqlite3_vfs*, void* handle) { base()->xDlClose(base(), handle); }
int vfsRandomness(sqlite3_vfs*, int size, char* out) { return base()->xRandomness(base(), size, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return base()->xSleep(base(), micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return base()->xCurrentTime(base(), out); }
int vfsGetLastError(sqlite3_vfs*, int size, char* out) { return base()->xGetLastError(base(), size, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return base()->xCurrentTimeInt64(base(), out); }

// Guards `recording_` and `events_` where they are changed, since the test starts and stops a
// recording while a writer thread may be adding to it.
std::mutex& eventsMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// The static initializer runs once even when threads race for it. SQLite keeps the pointer to
// `registered`, so that must be static too, and the `TestVfs` is never deleted, so callbacks can
// still reach it while the process shuts down.
TestVfs& TestVfs::instance() {
    static TestVfs* const shim = [] {
        static sqlite3_vfs registered = {
            2,
            int(sizeof(File)),
            1024,
            nullptr,
            kName,
            nullptr,
            vfsOpen,
            vfsDelete,
            vfsAccess,
            vfsFullPathname,
            vfsDlOpen,
            vfsDlError,
            vfsDlSym,
            vfsDlClose,
            vfsRandomness,
            vfsSleep,
            vfsCurrentTime,
            vfsGetLastError,
            vfsCurrentTimeInt64,
            // Version 2: no system-call overrides.
            nullptr,
            nullptr,
            nullptr,
        };
        // Paths are resolved by the default layer, so its own limit replaces the number in the
        // table.
        registered.mxPathname = base()->mxPathname;
        sqlite3_vfs_register(&registered, 0);
        return new TestVfs();
    }();
    return *shim;
}

void TestVfs::startRecording() {
    std::lock_guard lock(eventsMutex());
    events_.clear();
    recording_ = true;
}

void TestVfs::stopRecording() {
    std::lock_guard lock(eventsMutex());
    recording_ = false;
}

void TestVfs::mark() { record({Event::Mark, "", 0, {}}); }

void TestVfs::record(Event event) {
    std::lock_guard lock(eventsMutex());
    if (recording_) events_.push_back(std::move(event));
}

void TestVfs::holdSyncs(std::chrono::milliseconds longest) {
    std::lock_guard lock(holdMutex_);
    held_ = true;
    longestHold_ = longest;
}

void TestVfs::releaseSyncs() {
    {
        std::lock_guard lock(holdMutex_);
        held_ = false;
    }
    released_.notify_all();
}

// The delay is slept without the lock, so `holdSyncs` and `releaseSyncs` are not blocked by it. A
// hold that runs out lets just this sync go on: `held_` stays true, and the next sync waits its
// own full time.
void TestVfs::beforeSync() {
    if (const auto delay = syncDelay_.load(); delay.count() > 0) std::this_thread::sleep_for(delay);
    std::unique_lock lock(holdMutex_);
    if (!held_) return;
    ++waiting_;
    released_.wait_for(lock, longestHold_, [this] { return !held_; });
    --waiting_;
}

// The counter restarts, so `call` is relative to now: with 2, the next two counted calls pass and
// faults may begin at the third.
void TestVfs::failFrom(std::int64_t call, Fault fault, bool once) {
    calls_ = 0;
    failFrom_ = call;
    fault_ = fault;
    once_ = once;
}

void TestVfs::clearFault() {
    failFrom_ = -1;
    fault_ = Fault::None;
}

// Each call is counted, whether or not a fault is set. From `failFrom_` on, a fault strikes just
// the methods it concerns: after `failFrom(0, FailedSync, true)` writes still pass, the first sync
// fails, and only then does `once_` clear the fault.
int TestVfs::fault(const char* method) {
    const std::int64_t call = calls_++;
    if (fault_ == Fault::None || failFrom_ < 0 || call < failFrom_) return SQLITE_OK;
    const std::string_view m(method);
    int rc = SQLITE_OK;
    switch (fault_) {
        case Fault::None:
            break;
        case Fault::Eio:
            rc = m == "read"       ? SQLITE_IOERR_READ
                 : m == "write"    ? SQLITE_IOERR_WRITE
                 : m == "truncate" ? SQLITE_IOERR_TRUNCATE
                 : m == "sync"     ? SQLITE_IOERR_FSYNC
                 : m == "size"     ? SQLITE_IOERR_FSTAT
                 : m == "lock"     ? SQLITE_IOERR_LOCK
                 : m == "open"     ? SQLITE_CANTOPEN
                 : m == "delete"   ? SQLITE_IOERR_DELETE
                                   : SQLITE_IOERR_ACCESS;
            break;
        case Fault::ShortWrite:
        case Fault::DiskFull:
            // Both kinds give SQLite the same error; the half that lands for ShortWrite is written
            // by `fileWrite`.
            if (m == "write") rc = SQLITE_FULL;
            break;
        case Fault::FailedSync:
            if (m == "sync") rc = SQLITE_IOERR_FSYNC;
            break;
    }
    if (rc == SQLITE_OK) return rc;
    ++injected_;
    if (once_) clearFault();
    return rc;
}

// Writes at offsets 0 and 32 with a sync after each, then one more sync, give 1. A commit whose
// frames were written before `from` is not counted, even if its sync comes after.
long commitsSince(const std::vector<TestVfs::Event>& events, size_t from) {
    long commits = 0;
    bool written = false;
    for (size_t i = from; i < events.size(); ++i) {
        const TestVfs::Event& e = events[i];
        if (!e.file.ends_with("-wal")) continue;
        if (e.kind == TestVfs::Event::Write && e.offset >= 32) written = true;  // a frame, not the header
        if (e.kind == TestVfs::Event::Sync && written) ++commits, written = false;
    }
    return commits;
}

// Replays the events before `at` into two folder views, `live` as programs see it and `durable` as
// the disk has it, then builds the result from `durable`. Both map names to shared inodes, so
// syncing a file updates its bytes in both, while a file deleted and created anew gets a second
// inode and the old one stays in `durable` until a FolderSync.
Files filesAfterPowerCut(const std::vector<TestVfs::Event>& events, size_t at, bool keepPart, std::mt19937& random,
                         const Files& before) {
    constexpr size_t kSector = 512;
    // A file's bytes, shared by the folder's entries as they are and as the disk has them.
    struct Inode {
        std::string synced;
        // These point into the caller's `events`, which must not change during the call.
        std::vector<const TestVfs::Event*> since;  // writes and truncations not yet synced
    };
    using Entries = std::map<std::string, std::shared_ptr<Inode>>;
    Entries live, durable;
    for (const auto& [name, bytes] : before) live[name] = durable[name] = std::make_shared<Inode>(Inode{bytes, {}});
    // A file written that the recording never saw created was there before it.
    const auto inode = [&](const std::string& name) -> Inode& {
        std::shared_ptr<Inode>& found = live[name];
        if (!found) found = durable[name] = std::make_shared<Inode>();
        return *found;
    };
    // A write past the end fills the gap with zeros: 512 bytes at offset 4096 of an empty file
    // make it 4608 long. `keep` limits a write to its first bytes and plays no part in a
    // truncation.
    const auto apply = [](std::string& bytes, const TestVfs::Event& e, size_t keep) {
        if (e.kind == TestVfs::Event::Truncate) {
            bytes.resize(size_t(e.offset));
            return;
        }
        const size_t offset = size_t(e.offset);
        const size_t size = std::min(keep, e.bytes.size());
        if (bytes.size() < offset + size) bytes.resize(offset + size, '\0');
        bytes.replace(offset, size, e.bytes, 0, size);
    };
    for (size_t i = 0; i < at && i < events.size(); ++i) {
        const TestVfs::Event& e = events[i];
        switch (e.kind) {
            case TestVfs::Event::Write:
            case TestVfs::Event::Truncate:
                inode(e.file).since.push_back(&e);
                break;
            case TestVfs::Event::Sync: {
                Inode& file = inode(e.file);
                // Pending changes are applied whole and in recorded order, so overlapping writes
                // end as the last one left them.
                for (const TestVfs::Event* pending : file.since) apply(file.synced, *pending, pending->bytes.size());
                file.since.clear();
                break;
            }
            case TestVfs::Event::Create:
                live[e.file] = std::make_shared<Inode>();
                break;
            case TestVfs::Event::Remove:
                live.erase(e.file);
                break;
            case TestVfs::Event::FolderSync:
                // This copies names and inode pointers, not contents: a file's unsynced writes
                // stay in `since` and can still be lost.
                durable = live;
                break;
            case TestVfs::Event::Mark:
                break;
        }
    }
    Entries kept = durable;
    if (keepPart) {
        // Each entry that changed since the folder's sync may have reached the disk.
        std::map<std::string, bool> names;
        // The sorted union of names fixes the order of the random draws, so the same generator
        // state gives the same files again.
        for (const auto& [name, file] : live) names[name] = true;
        for (const auto& [name, file] : durable) names[name] = true;
        for (const auto& [name, unused] : names) {
            const auto now = live.find(name);
            const std::shared_ptr<Inode> current = now == live.end() ? nullptr : now->second;
            const auto then = durable.find(name);
            // Compared by inode, so a file deleted and created again under its name counts as
            // changed. Unchanged entries draw no random number; a changed one keeps its durable
            // state about half the time.
            if ((then == durable.end() ? nullptr : then->second) == current || random() % 2) continue;
            if (current)
                kept[name] = current;
            else
                kept.erase(name);
        }
    }
    Files files;
    for (const auto& [name, file] : kept) {
        std::string bytes = file->synced;
        if (keepPart) {
            for (const TestVfs::Event* pending : file->since) {
                // Each pending change is dropped or kept on its own, so a later write can survive
                // an earlier one that is lost.
                if (random() % 2) continue;
                // Rounded up and counted from the start of the write: 4096 bytes are 8 sectors,
                // and a torn write keeps 1 to 7 of them, 512 to 3584 bytes. A write of one sector
                // or less lands whole, as does a truncation.
                const size_t sectors = (pending->bytes.size() + kSector - 1) / kSector;
                const size_t keep = pending->kind == TestVfs::Event::Write && sectors > 1 && random() % 2
                                        ? kSector * (1 + random() % (sectors - 1))
                                        : pending->bytes.size();
                apply(bytes, *pending, keep);
            }
        }
        files[name] = std::move(bytes);
    }
    return files;
}

}  // namespace sl::test
