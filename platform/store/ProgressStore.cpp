#include "store/ProgressStore.h"

#include "store/WriteAheadLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace sl {
namespace {

// Each try at the lock rides out a short-lived reader. Two copies started together
// can each hold a read lock the other's write lock waits for, which SQLite answers
// with "busy" at once: the one that finds the file taken lets go, waits a random
// moment and tries again, so exactly one gets it, and the other gets it too once the
// first is gone; past the last try it runs from memory (the first copy still runs).
constexpr int kBusyTimeoutMs = 200;
constexpr auto kOwnerWait = std::chrono::seconds(3);
constexpr const char* kNotSaved = "progress in this session will not be saved.";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Marks a file as ours ("SLPS"); a file with another id belongs to something else.
constexpr int kApplicationId = 0x534c5053;
// 1: key and value. 2: a checksum per row, the application id. 3: a checksum per
// recording.
constexpr int kLayoutVersion = 3;
// The table exactly as each version wrote it; any other layout is not ours.
constexpr const char* kVersion1Table = "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCurrentTable =
    "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, value, checksum INTEGER) WITHOUT ROWID";
constexpr const char* kAddChecksums = "ALTER TABLE progress ADD COLUMN checksum INTEGER";
// Ghost recordings, made on the first one saved; a current store may hold it or not.
constexpr const char* kVersion2RecordingsTable =
    "CREATE TABLE recordings (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL) WITHOUT ROWID";
constexpr const char* kRecordingsTable =
    "CREATE TABLE recordings (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL, checksum INTEGER) WITHOUT ROWID";
constexpr const char* kAddRecordingChecksums = "ALTER TABLE recordings ADD COLUMN checksum INTEGER";

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

std::string errnoText(int error) { return std::generic_category().message(error); }

// With URIs enabled in the SQLite build, "file:..." and ":memory:" are not files; a
// path starting with "/" or "./" always names a plain file.
std::string plainFileName(const std::string& path) { return path.front() == '/' ? path : "./" + path; }

// A read-only URI for path, every byte outside the plain set percent-encoded.
std::string immutableUri(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : plainFileName(path)) {
        if (std::isalnum(c) || std::string_view("/._-~").find(char(c)) != std::string_view::npos)
            uri += char(c);
        else
            uri += {'%', hex[c >> 4], hex[c & 15]};
    }
    return uri + "?immutable=1";
}

bool pathExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// A name beside path that no earlier damaged file holds: rename() would replace it.
std::string freeDamagedName(const std::string& path) {
    const std::string base = path + ".damaged-" + timestamp();
    std::string name = base;
    for (int n = 2; n < 100 && pathExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The SQLite companion files (suffixes) that exist beside path right now.
std::vector<std::string> companionsOf(const std::string& path) {
    std::vector<std::string> found;
    for (const char* suffix : kCompanions)
        if (pathExists(path + suffix)) found.emplace_back(suffix);
    return found;
}

// Opening a damaged file can leave an empty companion behind; the kept copy should
// hold only what was there before.
void removeCompanionsAddedSince(const std::string& path, const std::vector<std::string>& before) {
    for (const std::string& suffix : companionsOf(path)) {
        std::error_code error;
        if (std::find(before.begin(), before.end(), suffix) == before.end() &&
            std::filesystem::file_size(path + suffix, error) == 0)
            std::filesystem::remove(path + suffix, error);
    }
}

// Moves the file and its companions aside together, so the kept copy opens as it
// was. keptAs is set once the main file has moved.
bool moveAside(const std::string& path, const std::vector<std::string>& companions, std::string& keptAs,
               std::string& error) {
    const std::string target = freeDamagedName(path);
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = errnoText(errno);
        return false;
    }
    keptAs = target;
    for (const std::string& suffix : companions) {
        if (std::rename((path + suffix).c_str(), (target + suffix).c_str()) != 0) {
            error = errnoText(errno);
            return false;
        }
    }
    return true;
}

// What path is when it is there and not a regular file (a link is followed): "" for a
// regular file or none. SQLite would block for ever opening a FIFO, and write its
// companion files beside a device.
std::string notARegularFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "";
    if (S_ISREG(status.st_mode)) return "";
    if (S_ISDIR(status.st_mode)) return "a folder";
    if (S_ISFIFO(status.st_mode)) return "a pipe";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "a device";
    return "not a regular file";
}

// A player-readable cause for a file SQLite could not open, when the file system
// shows one; "" otherwise. Checked with the effective ids, as the open was.
std::string accessProblem(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "it is a folder, not a file";
    if (pathExists(path) && faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0)
        return "the file cannot be written: " + errnoText(errno);
    const std::string parent = std::filesystem::path(path).parent_path().string();
    const std::string folder = parent.empty() ? "." : parent;
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "the folder " + folder + " cannot be written: " + errnoText(errno);
    return "";
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// FNV-1a over the key, the value's type and the value: a changed byte anywhere in a
// row shows, where SQLite's own checks look only at the structure of the pages.
sqlite3_int64 rowChecksum(const std::string& key, const std::variant<int, std::string>& value) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](std::string_view bytes) {
        for (const unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3u;
    };
    add(key);
    add(std::string_view("\0", 1));
    if (const int* number = std::get_if<int>(&value)) {
        const auto bits = static_cast<std::uint32_t>(*number);
        const char bytes[] = {'i', char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
        add(std::string_view(bytes, sizeof bytes));
    } else {
        add("t");
        add(std::get<std::string>(value));
    }
    return static_cast<sqlite3_int64>(hash);
}

// The same over a recording's name and bytes, marked apart from a value's.
sqlite3_int64 recordingChecksum(const std::string& name, const std::string& bytes) {
    return rowChecksum("recording:" + name, std::variant<int, std::string>(bytes));
}

// A file with bytes in it that do not start as an SQLite database does: SQLite would
// take a very short one for an empty database and write over it.
bool holdsSomethingElse(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) == 0 || error)
        return false;
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;  // SQLite finds the same and says why
    char header[sizeof kMagic] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    return got != ssize_t(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0;
}

// The result code in an integrity_check line about a page it could not read
// ("unable to get the page. error code=266"); SQLITE_OK when there is none.
int pageErrorIn(const std::string& verdict) {
    static constexpr std::string_view kMark = "error code=";
    const size_t at = verdict.find(kMark);
    return at == std::string::npos ? SQLITE_OK : std::atoi(verdict.c_str() + at + kMark.size());
}

// The disk refused to write (full, or failing): the file itself is fine.
bool refusedWrite(int code) { return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR; }

bool isSystemError(int code) {
    switch (code & 0xff) {
    case SQLITE_IOERR: case SQLITE_CANTOPEN: case SQLITE_READONLY: case SQLITE_FULL: case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

// A byte-for-byte copy at a new name, synced with its folder before anything may
// replace what it copies.
bool keepCopy(const std::string& from, const std::string& to, std::string& error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    const int out = in < 0 ? -1 : ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    char buffer[1 << 16];
    while (copied) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        for (ssize_t at = 0; copied && at < got;) {
            const ssize_t put = ::write(out, buffer + at, size_t(got - at));
            copied = put > 0 || (put < 0 && errno == EINTR);
            if (put > 0) at += put;
        }
    }
    copied = copied && ::fsync(out) == 0;
    if (!copied) error = errnoText(errno);
    if (in >= 0) ::close(in);
    if (out >= 0) ::close(out);
    if (!copied) {
        if (out >= 0) ::unlink(to.c_str());
        return false;
    }
    const std::string parent = std::filesystem::path(to).parent_path().string();
    const int folder = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

void ProgressStore::Changes::absorb(Changes newer) {
    for (auto& [key, value] : newer.values) values[key] = std::move(value);
    for (auto& [name, bytes] : newer.recordings) recordings[name] = std::move(bytes);
}

ProgressStore::ProgressStore(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {}

ProgressStore::~ProgressStore() {
    stopWriter();
    {
        std::lock_guard lock(mutex_);
        if (!unsaved_.empty())
            writerLog_.push_back("progress store: " + std::to_string(unsaved_.values.size() + unsaved_.recordings.size()) +
                                 " changed values were lost at close: " + writeProblem_);
    }
    deliverLogs();
    detach();
}

std::unique_ptr<ProgressStore> ProgressStore::open(const std::string& path) { return open(path, Options()); }

std::unique_ptr<ProgressStore> ProgressStore::open(const std::string& path, const Options& options) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(path, options));
    store->attach();
    store->persistent_ = store->db_ != nullptr;
    if (store->persistent_) store->startWriter();
    store->deliverLogs();
    return store;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory(const std::string& problem) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(std::string(), Options()));
    if (!problem.empty()) store->runFromMemory(problem + "; " + kNotSaved);
    return store;
}

std::vector<std::string> ProgressStore::companionSuffixes() { return {std::begin(kCompanions), std::end(kCompanions)}; }

int ProgressStore::getInt(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    const int* number = found == values_.end() ? nullptr : std::get_if<int>(&found->second);
    return number ? *number : 0;
}

std::string ProgressStore::getString(const std::string& key) const {
    try {
        std::lock_guard lock(mutex_);
        const auto found = values_.find(key);
        const std::string* text = found == values_.end() ? nullptr : std::get_if<std::string>(&found->second);
        return text ? *text : std::string();
    } catch (...) {
        return std::string();
    }
}

void ProgressStore::setInt(const std::string& key, int value) { stage(key, value); }

void ProgressStore::setString(const std::string& key, const std::string& value) { stage(key, value); }

bool ProgressStore::flush() {
    const bool saved = waitForWriter();
    deliverLogs();
    return saved;
}

bool ProgressStore::flushFromOtherThread() { return waitForWriter(); }

bool ProgressStore::waitForWriter() {
    std::unique_lock lock(mutex_);
    if (!persistent_) return true;
    // What the writer has tried already is not tried again here: a refused step
    // waits for the next one, or the close.
    if (batchDepth_ == 0 && !staged_.empty()) handOverLocked(lock);
    const std::uint64_t target = submittedSerial_;
    tried_.wait(lock, [&] { return triedSerial_ >= target; });
    return !failed_ && writeProblem_.empty() && staged_.empty();
}

bool ProgressStore::hasPendingWrites() const {
    std::lock_guard lock(mutex_);
    return !staged_.empty() || !submitted_.empty() || committing_ || !unsaved_.empty();
}

bool ProgressStore::failingToSave() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

std::uint64_t ProgressStore::stepsHandedOver() const {
    std::lock_guard lock(mutex_);
    return submittedSerial_;
}

const std::string& ProgressStore::path() const { return path_; }

std::string ProgressStore::problem() const {
    try {
        std::lock_guard lock(mutex_);
        return writeProblem_.empty() ? openProblem_ : writeProblem_;
    } catch (...) {
        return "out of memory";
    }
}

unsigned ProgressStore::problemSerial() const {
    unsigned serial = 0;
    {
        std::lock_guard lock(mutex_);
        serial = problemSerial_;
    }
    deliverLogs();
    return serial;
}

bool ProgressStore::persistent() const { return persistent_; }

void ProgressStore::setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(logMutex());
    logSink() = std::move(sink);
}

void ProgressStore::log(std::string_view line) noexcept {
    try {
        std::function<void(const std::string&)> sink;
        {
            std::lock_guard lock(logMutex());
            sink = logSink();
        }
        if (sink)
            sink(std::string(line));
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    } catch (...) {
        // A failing sink must not take a write down with it.
    }
}

void ProgressStore::attach() {
    try {
        if (path_.empty() || path_.find('\0') != std::string::npos) {
            runFromMemory(std::string("No usable progress file name was given; ") + kNotSaved);
            return;
        }
        for (const std::string& name : {path_, path_ + "-wal", path_ + "-journal", path_ + "-shm"}) {
            if (const std::string kind = notARegularFile(name); !kind.empty()) {
                runFromMemory("Your progress file " + path_ + " cannot be used (" +
                              (name == path_ ? std::string("it") : name) + " is " + kind + ", not a file); " + kNotSaved);
                return;
            }
        }
        const std::vector<std::string> companions = companionsOf(path_);
        std::string reason;
        switch (connectAsOwner(reason)) {
        case Outcome::Opened:
            if (keepUnreplayedLog()) checkWritable();
            return;
        case Outcome::Damaged:
            detach();
            values_.clear();
            recordings_.clear();
            removeCompanionsAddedSince(path_, companions);
            startAfresh(reason, companions);
            return;
        case Outcome::Newer:
            detach();
            removeCompanionsAddedSince(path_, companions);
            runFromMemory("Your progress file " + path_ +
                          " was saved by a newer version of the game; your saved progress is shown, but this "
                          "version cannot save it, so " +
                          kNotSaved);
            return;
        case Outcome::Locked:
            detach();
            values_.clear();
            recordings_.clear();
            runFromMemory("Your progress file " + path_ + " is in use by another program; " + kNotSaved);
            return;
        case Outcome::Unavailable: {
            detach();
            values_.clear();
            recordings_.clear();
            const std::string cause = accessProblem(path_);
            if (!cause.empty()) log("progress store: " + path_ + ": " + reason);
            const std::string why = " (" + (cause.empty() ? reason : cause) + "); ";
            if (loadWithoutWriting())
                runFromMemory("Your progress file " + path_ + " cannot be saved to" + why +
                              "your saved progress is shown, but " + kNotSaved);
            else
                runFromMemory("Your progress file " + path_ + " could not be opened" + why + kNotSaved);
            return;
        }
        }
    } catch (const std::exception& error) {
        detach();
        values_.clear();
        recordings_.clear();
        runFromMemory(std::string("Your progress file could not be opened (") + error.what() + "); " + kNotSaved);
    }
}

ProgressStore::Outcome ProgressStore::connectAsOwner(std::string& reason) {
    const auto giveUp = std::chrono::steady_clock::now() + kOwnerWait;
    std::minstd_rand random(std::random_device{}());
    Outcome outcome = connect(reason);
    while (outcome == Outcome::Locked && std::chrono::steady_clock::now() < giveUp) {
        detach();
        values_.clear();
        recordings_.clear();
        layout_ = Layout::Empty;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + random() % 90));
        outcome = connect(reason);
    }
    return outcome;
}

// Everything is checked before anything is written, so a file found wanting is
// still exactly as it was when it is moved aside or left alone.
ProgressStore::Outcome ProgressStore::connect(std::string& reason) {
    if (holdsSomethingElse(path_)) {
        reason = "file is not a database";
        return Outcome::Damaged;
    }
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    // One thread at a time uses the connection (the opener, then the writer), so it
    // needs no lock of its own around every call: a fifth of the time a load takes.
    int rc = sqlite3_open_v2(plainFileName(path_).c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) return failure(rc, reason);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A file found damaged is kept exactly as it was: closing must not checkpoint into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A crafted file must not run anything of its own when its schema is read.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Before the first read: in WAL mode the exclusive lock is then taken at that read
    // and held until close, so a second copy of the game is turned away at open; and
    // the WAL index lives in memory (no -shm file).
    if ((rc = exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return failure(rc, reason);
    if (const Outcome health = checkHealth(reason); health != Outcome::Opened) return health;
    if (const Outcome layout = checkLayout(reason); layout != Outcome::Opened) {
        if (layout == Outcome::Newer) loadNewerValues();
        return layout;
    }
    if (const Outcome loaded = loadValues(reason); loaded != Outcome::Opened) return loaded;
    if (const Outcome loaded = loadRecordings(reason); loaded != Outcome::Opened) return loaded;
    // A disk that refuses the switch to the log (a full one, for a new store) is a
    // write that failed, not a file that cannot be used: the first commit says so, and
    // the switch is tried again before each commit until it is made.
    if ((rc = prepareForWrites()) != SQLITE_OK && !refusedWrite(rc)) return failure(rc, reason);
    journalModeSet_ = rc == SQLITE_OK;
    if (!journalModeSet_) log("progress store: " + path_ + ": " + lastError());
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Outcome::Opened;
}

// The full check reads every page, content included; a progress store is small.
ProgressStore::Outcome ProgressStore::checkHealth(std::string& reason) {
    int rc = SQLITE_OK;
    const std::string verdict = queryText("PRAGMA integrity_check", rc);
    if (rc != SQLITE_OK) return failure(rc, reason);
    if (verdict == "ok") return Outcome::Opened;
    log("progress store: " + path_ + " failed its check: " + verdict);
    // A page the check could not read is a failing disk, not a damaged file; so is a
    // verdict that does not hold when the file is read and checked again.
    const int pageError = pageErrorIn(verdict);
    if ((pageError != SQLITE_OK && (pageError & 0xff) != SQLITE_CORRUPT) || !readsBack() ||
        queryText("PRAGMA integrity_check", rc) != verdict || rc != SQLITE_OK) {
        reason = "the disk could not read it";
        return Outcome::Unavailable;
    }
    reason = "file is damaged";
    return Outcome::Damaged;
}

// Every byte of the file and its write-ahead log, read through the same file layer.
bool ProgressStore::readsBack() const {
    sqlite3_vfs* vfs = sqlite3_vfs_find(options_.vfs.empty() ? nullptr : options_.vfs.c_str());
    if (!vfs) return false;
    for (const std::string& name : {path_, path_ + "-wal"}) {
        if (name != path_ && !pathExists(name)) continue;
        std::vector<char> space(size_t(vfs->szOsFile));
        auto* file = reinterpret_cast<sqlite3_file*>(space.data());
        const int flags = SQLITE_OPEN_READONLY | (name == path_ ? SQLITE_OPEN_MAIN_DB : SQLITE_OPEN_WAL);
        if (vfs->xOpen(vfs, name.c_str(), file, flags, nullptr) != SQLITE_OK) {
            if (file->pMethods) file->pMethods->xClose(file);
            return false;
        }
        sqlite3_int64 size = 0;
        bool read = file->pMethods->xFileSize(file, &size) == SQLITE_OK;
        char page[4096];
        for (sqlite3_int64 at = 0; read && at < size; at += sizeof page)
            read = file->pMethods->xRead(file, page, int(std::min<sqlite3_int64>(sizeof page, size - at)), at) ==
                   SQLITE_OK;
        file->pMethods->xClose(file);
        if (!read) return false;
    }
    return true;
}

ProgressStore::Outcome ProgressStore::checkLayout(std::string& reason) {
    int rc = SQLITE_OK;
    const std::string id = queryText("PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return failure(rc, reason);
    const std::string version = queryText("PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return failure(rc, reason);
    const bool ours = id == std::to_string(kApplicationId);
    if (!ours && id != "0") {
        reason = "it belongs to another program";
        return Outcome::Damaged;
    }
    std::vector<std::string> tables;
    sqlite3_stmt* schema = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT sql FROM sqlite_schema", -1, &schema, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(schema)) == SQLITE_ROW) {
        tables.push_back(columnText(schema, 0));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(schema);
    if (rc != SQLITE_DONE) return failure(rc, reason);

    const int number = std::atoi(version.c_str());
    if (ours && number > kLayoutVersion) return Outcome::Newer;
    const auto only = [&tables](const char* table) { return tables.size() == 1 && tables[0] == table; };
    const auto withRecordings = [&tables](const char* table, const char* recordings) {
        return tables.size() == 2 && ((tables[0] == table && tables[1] == recordings) ||
                                      (tables[1] == table && tables[0] == recordings));
    };
    if (tables.empty() && !ours && number == 0)
        layout_ = Layout::Empty;
    else if (only(kVersion1Table) && !ours && (number == 0 || number == 1))
        layout_ = Layout::Version1;
    else if ((only(kCurrentTable) || withRecordings(kCurrentTable, kVersion2RecordingsTable)) && ours && number == 2)
        layout_ = Layout::Version2;
    else if ((only(kCurrentTable) || withRecordings(kCurrentTable, kRecordingsTable)) && ours && number == kLayoutVersion)
        layout_ = Layout::Current;
    else {
        log("progress store: " + path_ + " has an unknown layout (application id " + id + ", version " + version +
            ", " + std::to_string(tables.size()) + " tables)");
        reason = "its layout is not one this game knows";
        return Outcome::Damaged;
    }
    layoutSaved_ = layout_ == Layout::Current;
    return Outcome::Opened;
}

// A row that is not a text key with a 32-bit integer or a text value, or whose
// checksum does not match, is damage: the file is not what this game wrote.
ProgressStore::Outcome ProgressStore::loadValues(std::string& reason) {
    if (layout_ == Layout::Empty) return Outcome::Opened;
    const bool checked = layout_ != Layout::Version1;
    // Sized once: growing by rehashing costs a tenth of the load at 10,000 values.
    int rc = SQLITE_OK;
    const std::string rows = queryText("SELECT count(*) FROM progress", rc);
    if (rc != SQLITE_OK) return failure(rc, reason);
    constexpr unsigned long long kMostReserved = 1u << 20;  // a file's own count asks for no more than this up front
    values_.reserve(std::size_t(std::min(std::strtoull(rows.c_str(), nullptr, 10), kMostReserved)));
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(
        db_, checked ? "SELECT key, value, checksum FROM progress" : "SELECT key, value FROM progress", -1, &select,
        nullptr);
    std::string damaged;
    while (rc == SQLITE_OK && damaged.empty() && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = columnText(select, 0);
        const int type = sqlite3_column_type(select, 1);
        const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : 0;
        Value value;
        if (type == SQLITE_TEXT)
            value = columnText(select, 1);
        else if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX)
            value = static_cast<int>(number);
        else
            damaged = "not a 32-bit integer or a text";
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT)
            damaged = "its key is not a text";
        else if (checked && damaged.empty() &&
                 (sqlite3_column_type(select, 2) != SQLITE_INTEGER ||
                  sqlite3_column_int64(select, 2) != rowChecksum(key, value)))
            damaged = "its checksum does not match";
        if (damaged.empty())
            values_[std::move(key)] = std::move(value);
        else
            log("progress store: " + path_ + ": the value of \"" + key + "\" is damaged: " + damaged);
    }
    sqlite3_finalize(select);
    if (!damaged.empty()) {
        reason = "a saved value is damaged";
        return Outcome::Damaged;
    }
    if (rc != SQLITE_DONE) return failure(rc, reason);
    return Outcome::Opened;
}

// A newer version's layout is its own; what reads as ours is shown, the rest skipped.
void ProgressStore::loadNewerValues() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &select, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const int type = sqlite3_column_type(select, 1);
            const sqlite3_int64 number = sqlite3_column_int64(select, 1);
            if (sqlite3_column_type(select, 0) != SQLITE_TEXT) continue;
            if (type == SQLITE_TEXT)
                values_[columnText(select, 0)] = columnText(select, 1);
            else if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX)
                values_[columnText(select, 0)] = static_cast<int>(number);
        }
    }
    sqlite3_finalize(select);
}

int ProgressStore::prepareForWrites() {
    if (const int rc = exec(("PRAGMA synchronous=" + options_.synchronous).c_str()); rc != SQLITE_OK) return rc;
    int rc = SQLITE_OK;
    const std::string mode = queryText(("PRAGMA journal_mode=" + options_.journalMode).c_str(), rc);
    if (rc != SQLITE_OK) return rc;
    if (mode != "wal") log("progress store: " + path_ + " stays in journal mode " + mode + "; writes are slower");
    return SQLITE_OK;
}

// A file that can be read but not written (a read-only file or folder) still shows the
// player's progress; only what changes in this session is lost. Never creates a file.
// SQLite cannot read a WAL file here without creating its index beside it, so it reads
// the file as immutable; that is only right while no write-ahead log holds newer pages.
bool ProgressStore::loadWithoutWriting() {
    std::error_code error;
    if (pathExists(path_ + "-wal") && std::filesystem::file_size(path_ + "-wal", error) != 0) return false;
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    std::string reason;
    bool loaded =
        sqlite3_open_v2(immutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        vfs) == SQLITE_OK &&
        checkHealth(reason) == Outcome::Opened;
    if (loaded) {
        const Outcome layout = checkLayout(reason);
        if (layout == Outcome::Newer) loadNewerValues();
        loaded = layout == Outcome::Newer || (layout == Outcome::Opened && loadValues(reason) == Outcome::Opened &&
                                              loadRecordings(reason) == Outcome::Opened);
    }
    if (!loaded) {
        values_.clear();
        recordings_.clear();
    }
    detach();
    return loaded;
}

// A disk that is full (or otherwise refuses writes) at start is found now, while the
// boot screen can still say so, rather than at the player's first win. The connection
// stays: values read fine, and writes succeed again once there is room. The same
// commit brings an older layout up to date. It is synced as any step: the log a killed
// session left may be long enough that this commit copies it into the main file, and
// the log restarts after that copy only once it is on the disk.
void ProgressStore::checkWritable() {
    std::unique_lock lock(mutex_);
    // A version-1 file gets every row again, with its checksum.
    if (layout_ == Layout::Version1)
        for (const auto& [key, value] : values_) unsaved_.values.emplace(key, value);
    // A version-2 file gets every recording again, with its checksum.
    if (layout_ == Layout::Version2)
        for (const auto& [name, bytes] : recordings_) unsaved_.recordings.emplace(name, bytes);
    layoutSaved_ = false;
    ++submittedSerial_;
    commitHandedOver(lock);
    if (writeProblem_.empty()) return;
    writerLog_.push_back("progress store: " + path_ + " cannot be written");
    writerLog_.push_back(writeProblem_);
}

// The first commit empties the log; a log recovery did not take in to its end holds
// bytes that commit would lose, so they are kept first. False when they could not be:
// the store then runs from what was read and the log stays as it is.
bool ProgressStore::keepUnreplayedLog() {
    const std::string log = path_ + "-wal";
    const WriteAheadLog::Reading reading = WriteAheadLog::read(log);
    if (reading.fullyReplayed()) return true;
    const std::string keptAs = freeDamagedName(log);
    std::string error;
    const std::string unread = "The end of your saved progress could not be read (its log is damaged or was cut short), "
                               "so your last moments of play may be missing";
    if (keepCopy(log, keptAs, error)) {
        openProblem_ = unread + "; the log was kept as " + keptAs + ".";
        ++problemSerial_;
        ProgressStore::log("progress store: " + log + ": " + std::to_string(reading.leftOver) + " of its " +
                           std::to_string(reading.size) + " bytes are past what recovery took in");
        ProgressStore::log(openProblem_);
        return true;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    detach();
    runFromMemory(unread + "; the log could not be kept (" + error + "), so it was left as it is at " + log +
                  ", your saved progress is shown, but " + kNotSaved);
    return false;
}

void ProgressStore::detach() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void ProgressStore::startAfresh(const std::string& damage, const std::vector<std::string>& companions) {
    const std::string unreadable = "Your saved progress could not be read (" + damage + ")";
    std::string keptAs, error;
    if (!moveAside(path_, companions, keptAs, error)) {
        if (keptAs.empty())
            runFromMemory(unreadable + " and could not be moved aside (" + error + "); it was left as it is at " +
                          path_ + " and " + kNotSaved);
        else
            runFromMemory(unreadable + "; it was kept as " + keptAs + ", but its companion files could not be moved (" +
                          error + "), so " + kNotSaved);
        return;
    }
    std::string reason;
    layout_ = Layout::Empty;
    if (connect(reason) != Outcome::Opened) {
        detach();
        values_.clear();
        recordings_.clear();
        runFromMemory(unreadable + "; it was kept as " + keptAs + ", but a new progress file could not be started (" +
                      reason + "), so " + kNotSaved);
        return;
    }
    openProblem_ = unreadable + "; it was kept as " + keptAs + " and a new progress file was started.";
    ++problemSerial_;
    log(openProblem_);
    checkWritable();
}

void ProgressStore::runFromMemory(std::string problem) {
    openProblem_ = std::move(problem);
    ++problemSerial_;
    log(openProblem_);
}

void ProgressStore::startWriter() {
    try {
        writer_ = std::thread([this] { runWriter(); });
    } catch (const std::exception& error) {
        // Without a thread of its own the store commits on the caller's.
        log(std::string("progress store: no writer thread (") + error.what() + "); writes wait for the disk");
    }
}

// Whatever is still pending is committed first, and waited for.
void ProgressStore::stopWriter() {
    {
        std::unique_lock lock(mutex_);
        batchDepth_ = 0;
        if (persistent_) handOverLocked(lock);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void ProgressStore::runWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || submittedSerial_ != triedSerial_; });
        if (submittedSerial_ == triedSerial_) return;
        commitHandedOver(lock);
    }
}

void ProgressStore::beginBatch() {
    std::lock_guard lock(mutex_);
    ++batchDepth_;
}

bool ProgressStore::endBatch() {
    {
        std::unique_lock lock(mutex_);
        if (batchDepth_ > 0 && --batchDepth_ > 0) return false;
        if (persistent_ && !staged_.empty()) handOverLocked(lock);
    }
    deliverLogs();
    return true;
}

void ProgressStore::stage(const std::string& key, Value value) {
    try {
        std::unique_lock lock(mutex_);
        values_[key] = value;
        if (!persistent_) return;  // running from memory, as the player was told
        staged_.values[key] = std::move(value);
        if (batchDepth_ == 0) handOverLocked(lock);
    } catch (...) {
        log("progress store: out of memory while writing a value");
    }
}

// The open step's writes go to the writer as they are; a step still open (a batch
// around a flush) stays where it is, so it is never saved in part.
void ProgressStore::handOverLocked(std::unique_lock<std::mutex>& lock) {
    if (batchDepth_ == 0) submitted_.absorb(std::exchange(staged_, {}));
    ++submittedSerial_;
    if (writer_.joinable())
        wake_.notify_one();
    else if (!stopping_)
        commitHandedOver(lock);
}

// Takes everything handed over (after what the disk refused before, so later writes
// win), commits it with the lock released, and records how that went.
void ProgressStore::commitHandedOver(std::unique_lock<std::mutex>& lock) {
    const std::uint64_t serial = submittedSerial_;
    Changes changes = std::exchange(unsaved_, {});
    changes.absorb(std::exchange(submitted_, {}));
    committing_ = true;
    lock.unlock();
    std::string error;
    const bool committed = commitNow(changes, error);
    lock.lock();
    committing_ = false;
    recordOutcome(committed, std::move(changes), error);
    triedSerial_ = serial;
    tried_.notify_all();
}

// Touches only what the writer owns: the connection and the layout it has saved.
bool ProgressStore::commitNow(Changes& changes, std::string& error) {
    if (changes.empty() && layoutSaved_) return true;
    if (!journalModeSet_) journalModeSet_ = prepareForWrites() == SQLITE_OK;
    if (commitChanges(changes, error) != SQLITE_OK) return false;
    layout_ = Layout::Current;
    layoutSaved_ = true;
    if (options_.checkpointEveryStep) copyLogIntoFile();
    return true;
}

// Synced (synchronous=FULL syncs the log before and the file after the copy), then
// the log is emptied. A copy that fails (no room for the file to grow) leaves the step
// saved in the log, and the next commit tries again.
void ProgressStore::copyLogIntoFile() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    std::string error = rc == SQLITE_OK ? std::string() : lastError();
    if (error == checkpointError_) return;
    checkpointError_ = std::move(error);
    std::lock_guard lock(mutex_);
    writerLog_.push_back(checkpointError_.empty()
                             ? "progress store: the log is copied into " + path_ + " again"
                             : "progress store: the log could not be copied into " + path_ + " (" + checkpointError_ +
                                   "); the saved steps stay in the log until it can");
}

void ProgressStore::recordOutcome(bool committed, Changes changes, const std::string& error) {
    if (committed) {
        failed_ = false;
        setWriteProblem("");
        return;
    }
    if (!changes.empty()) {
        constexpr size_t kKeysNamed = 20;
        std::string keys;
        size_t named = 0;
        for (const auto& [key, value] : changes.values)
            if (named++ < kKeysNamed) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
        for (const auto& [name, bytes] : changes.recordings)
            if (named++ < kKeysNamed) keys += (keys.empty() ? "the recording \"" : ", the recording \"") + name + "\"";
        if (named > kKeysNamed) keys += " and " + std::to_string(named - kKeysNamed) + " more";
        writerLog_.push_back("progress store: could not save " + keys + " to " + path_ + ": " + error);
    }
    failed_ = !changes.empty();
    unsaved_ = std::move(changes);
    setWriteProblem("Your progress cannot be saved right now (" + error +
                    "); this session's progress is kept while the game runs and saved once there is room.");
}

// One transaction: the layout when the file does not hold the current one yet, then
// every changed value and recording. A failure anywhere leaves the file as it was.
int ProgressStore::commitChanges(const Changes& changes, std::string& error) {
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && !layoutSaved_) {
        if (layout_ == Layout::Empty) rc = exec(kCurrentTable);
        if (rc == SQLITE_OK && layout_ == Layout::Version1) rc = exec(kAddChecksums);
        if (rc == SQLITE_OK && layout_ == Layout::Version2 && hasRecordingsTable())
            rc = exec(kAddRecordingChecksums);
        if (rc == SQLITE_OK) rc = exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        if (rc == SQLITE_OK) rc = exec(("PRAGMA user_version=" + std::to_string(kLayoutVersion)).c_str());
    }
    for (auto it = changes.values.begin(); rc == SQLITE_OK && it != changes.values.end(); ++it)
        rc = saveRow(it->first, it->second);
    if (rc == SQLITE_OK && !changes.recordings.empty())
        rc = exec(("CREATE TABLE IF NOT EXISTS" + std::string(kRecordingsTable).substr(std::strlen("CREATE TABLE"))).c_str());
    for (auto it = changes.recordings.begin(); rc == SQLITE_OK && it != changes.recordings.end(); ++it)
        rc = saveRecording(it->first, it->second);
    if (rc == SQLITE_OK) rc = exec("COMMIT");
    if (rc == SQLITE_OK) return rc;
    error = lastError();
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return rc;
}

int ProgressStore::saveRow(const std::string& key, const Value& value) {
    if (!upsert_) {
        const int rc = sqlite3_prepare_v3(db_,
                                          "INSERT INTO progress (key, value, checksum) VALUES (?1, ?2, ?3) "
                                          "ON CONFLICT (key) DO UPDATE SET value = excluded.value, "
                                          "checksum = excluded.checksum",
                                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    sqlite3_bind_int64(upsert_, 3, rowChecksum(key, value));
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int ProgressStore::saveRecording(const std::string& name, const std::string& bytes) {
    sqlite3_stmt* upsert = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO recordings (name, data, checksum) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (name) DO UPDATE SET data = excluded.data, checksum = excluded.checksum",
                                -1, &upsert, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text64(upsert, 1, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_blob64(upsert, 2, bytes.data(), bytes.size(), SQLITE_STATIC);
        sqlite3_bind_int64(upsert, 3, recordingChecksum(name, bytes));
        rc = sqlite3_step(upsert);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(upsert);
    return rc;
}

void ProgressStore::setWriteProblem(std::string text) {
    if (text == writeProblem_) return;
    writeProblem_ = std::move(text);
    ++problemSerial_;
}

void ProgressStore::deliverLogs() const {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(mutex_);
        lines.swap(writerLog_);
    }
    for (const std::string& line : lines) log(line);
}

std::string ProgressStore::getRecording(const std::string& name) const {
    try {
        std::lock_guard lock(mutex_);
        const auto found = recordings_.find(name);
        return found == recordings_.end() ? std::string() : found->second;
    } catch (...) {
        return std::string();
    }
}

void ProgressStore::setRecording(const std::string& name, const std::string& bytes) {
    try {
        std::unique_lock lock(mutex_);
        recordings_[name] = bytes;
        if (!persistent_) return;
        staged_.recordings[name] = bytes;
        if (batchDepth_ == 0) handOverLocked(lock);
    } catch (...) {
        log("progress store: out of memory while writing a recording");
    }
}

// Every recording, at open: after that only the writer uses the file. A store written
// before recordings existed has no table: nothing is recorded.
ProgressStore::Outcome ProgressStore::loadRecordings(std::string& reason) {
    int rc = SQLITE_OK;
    if (!hasRecordingsTable(&rc)) return rc == SQLITE_OK ? Outcome::Opened : failure(rc, reason);
    const bool checked = layout_ == Layout::Current;
    sqlite3_stmt* select = nullptr;
    rc = sqlite3_prepare_v2(db_, checked ? "SELECT name, data, checksum FROM recordings" : "SELECT name, data FROM recordings",
                            -1, &select, nullptr);
    std::vector<std::string> damaged;
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* data = static_cast<const char*>(sqlite3_column_blob(select, 1));
        std::string name = columnText(select, 0);
        std::string bytes = data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(select, 1))) : std::string();
        if (checked && (sqlite3_column_type(select, 2) != SQLITE_INTEGER ||
                        sqlite3_column_int64(select, 2) != recordingChecksum(name, bytes)))
            damaged.push_back(std::move(name));
        else
            recordings_[std::move(name)] = std::move(bytes);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failure(rc, reason);
    // A damaged recording is only not replayed: the rest of the progress stands, and it
    // stays in the file until the game records that one again.
    if (!damaged.empty()) {
        std::string names;
        for (const std::string& name : damaged) names += (names.empty() ? "\"" : ", \"") + name + "\"";
        openProblem_ = "A saved recording is damaged (" + names + "); it will not be played back, and the rest of "
                       "your progress was kept.";
        ++problemSerial_;
        log("progress store: " + path_ + ": " + openProblem_);
    }
    return Outcome::Opened;
}

bool ProgressStore::hasRecordingsTable(int* rcOut) {
    int rc = SQLITE_OK;
    const std::string count = queryText("SELECT count(*) FROM sqlite_schema WHERE name = 'recordings'", rc);
    if (rcOut) *rcOut = rc;
    return rc == SQLITE_OK && count != "0";
}

int ProgressStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

std::string ProgressStore::queryText(const char* sql, int& rc) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    rc = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) text = columnText(statement, 0);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return text;
}

ProgressStore::Outcome ProgressStore::failure(int rc, std::string& reason) const {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        reason = "file is not a database";
        return Outcome::Damaged;
    case SQLITE_CORRUPT:
        reason = "file is damaged";
        return Outcome::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        reason = lastError();
        return Outcome::Locked;
    default:
        reason = lastError();
        return Outcome::Unavailable;
    }
}

std::string ProgressStore::lastError() const {
    if (!db_) return "out of memory";
    std::string text = sqlite3_errmsg(db_);
    const int systemError = sqlite3_system_errno(db_);
    if (systemError != 0 && isSystemError(sqlite3_extended_errcode(db_))) text += ": " + errnoText(systemError);
    return text;
}

}  // namespace sl
