#include "store/ProgressStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace sl {
namespace {

// Long enough to ride out a short-lived reader; a second copy of the game holds the
// lock for as long as it runs, so waiting longer would only delay the start.
constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kNotSaved = "progress in this session will not be saved.";
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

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

bool isSystemError(int code) {
    switch (code & 0xff) {
    case SQLITE_IOERR: case SQLITE_CANTOPEN: case SQLITE_READONLY: case SQLITE_FULL: case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

}  // namespace

ProgressStore::ProgressStore(std::string path) : path_(std::move(path)) {}

ProgressStore::~ProgressStore() { detach(); }

std::unique_ptr<ProgressStore> ProgressStore::open(const std::string& path) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(path));
    store->attach();
    return store;
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory(const std::string& problem) {
    std::unique_ptr<ProgressStore> store(new ProgressStore(std::string()));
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

void ProgressStore::setInt(const std::string& key, int value) { write(key, value); }

void ProgressStore::setString(const std::string& key, const std::string& value) { write(key, value); }

const std::string& ProgressStore::path() const { return path_; }
const std::string& ProgressStore::problem() const { return problem_; }
bool ProgressStore::persistent() const { return db_ != nullptr; }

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
        const std::vector<std::string> companions = companionsOf(path_);
        std::string reason;
        switch (connect(reason)) {
        case Outcome::Opened:
            checkWritable();
            return;
        case Outcome::Damaged:
            detach();
            removeCompanionsAddedSince(path_, companions);
            startAfresh(reason, companions);
            return;
        case Outcome::Locked:
            detach();
            runFromMemory("Your progress file " + path_ + " is in use by another program; " + kNotSaved);
            return;
        case Outcome::Unavailable: {
            detach();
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
        runFromMemory(std::string("Your progress file could not be opened (") + error.what() + "); " + kNotSaved);
    }
}

ProgressStore::Outcome ProgressStore::connect(std::string& reason) {
    int rc = sqlite3_open_v2(plainFileName(path_).c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) return failure(rc, reason);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // A file found damaged is kept exactly as it was: closing must not checkpoint into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Before the first read: in WAL mode the exclusive lock is then taken at that read
    // and held until close, so a second copy of the game is turned away at open; and
    // the WAL index lives in memory (no -shm file).
    if ((rc = exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return failure(rc, reason);
    if (const Outcome health = checkHealth(reason); health != Outcome::Opened) return health;
    if ((rc = prepareForWrites()) != SQLITE_OK) return failure(rc, reason);
    if ((rc = loadValues()) != SQLITE_OK) return failure(rc, reason);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Outcome::Opened;
}

ProgressStore::Outcome ProgressStore::checkHealth(std::string& reason) {
    int rc = SQLITE_OK;
    const std::string verdict = queryText("PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return failure(rc, reason);
    if (verdict == "ok") return Outcome::Opened;
    log("progress store: " + path_ + " failed its check: " + verdict);
    reason = "file is damaged";
    return Outcome::Damaged;
}

int ProgressStore::prepareForWrites() {
    int rc = SQLITE_OK;
    const std::string mode = queryText("PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return rc;
    if (mode != "wal") log("progress store: " + path_ + " stays in journal mode " + mode + "; writes are slower");
    if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return rc;
    if ((rc = exec("CREATE TABLE IF NOT EXISTS progress (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) !=
        SQLITE_OK)
        return rc;
    return sqlite3_prepare_v3(db_,
                              "INSERT INTO progress (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
}

int ProgressStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM progress", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string key = columnText(select, 0);
        const int type = sqlite3_column_type(select, 1);
        const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : 0;
        if (type == SQLITE_TEXT)
            values_[std::move(key)] = columnText(select, 1);
        else if (type == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX)
            values_[std::move(key)] = static_cast<int>(number);
        else
            log("progress store: ignored \"" + key + "\" in " + path_ + ": not a 32-bit integer or a text");
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file that can be read but not written (a read-only file or folder) still shows the
// player's progress; only what changes in this session is lost. Never creates a file.
// SQLite cannot read a WAL file here without creating its index beside it, so it reads
// the file as immutable; that is only right while no write-ahead log holds newer pages.
bool ProgressStore::loadWithoutWriting() {
    std::error_code error;
    if (pathExists(path_ + "-wal") && std::filesystem::file_size(path_ + "-wal", error) != 0) return false;
    const bool loaded = sqlite3_open_v2(immutableUri(path_).c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                        nullptr) == SQLITE_OK &&
                        loadValues() == SQLITE_OK;
    if (!loaded) values_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return loaded;
}

// A disk that is full (or otherwise refuses writes) at start is found now, while the
// boot screen can still say so, rather than at the player's first win. The connection
// stays: values read fine, and writes succeed again once there is room.
void ProgressStore::checkWritable() {
    // The header's user version is ours and otherwise unused: rewriting it is a real,
    // durable write that touches no progress key.
    if (exec("PRAGMA user_version=1") == SQLITE_OK) return;
    const std::string error = lastError();
    log("progress store: " + path_ + " cannot be written: " + error);
    problem_ = "Your progress cannot be saved right now (" + error +
               "); this session's progress is kept while the game runs and saved once there is room.";
    log(problem_);
}

void ProgressStore::detach() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    values_.clear();
    recordings_.clear();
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
    if (connect(reason) != Outcome::Opened) {
        detach();
        runFromMemory(unreadable + "; it was kept as " + keptAs + ", but a new progress file could not be started (" +
                      reason + "), so " + kNotSaved);
        return;
    }
    problem_ = unreadable + "; it was kept as " + keptAs + " and a new progress file was started.";
    log(problem_);
}

void ProgressStore::runFromMemory(std::string problem) {
    problem_ = std::move(problem);
    log(problem_);
}

void ProgressStore::write(const std::string& key, Value value) {
    try {
        std::lock_guard lock(mutex_);
        Value& slot = values_[key];
        slot = std::move(value);
        if (upsert_) save(key, slot);
    } catch (...) {
        log("progress store: out of memory while writing a value");
    }
}

void ProgressStore::save(const std::string& key, const Value& value) {
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, *number);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 2, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) log("progress store: could not save \"" + key + "\" to " + path_ + ": " + lastError());
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

std::string ProgressStore::getRecording(const std::string& name) const {
    try {
        std::lock_guard lock(mutex_);
        const auto found = recordings_.find(name);
        if (found != recordings_.end()) return found->second;
        return recordings_[name] = loadRecording(name);
    } catch (...) {
        return std::string();
    }
}

void ProgressStore::setRecording(const std::string& name, const std::string& bytes) {
    try {
        std::lock_guard lock(mutex_);
        recordings_[name] = bytes;
        if (db_) saveRecording(name, bytes);
    } catch (...) {
        log("progress store: out of memory while writing a recording");
    }
}

// A store written before recordings existed has no table: nothing is recorded.
std::string ProgressStore::loadRecording(const std::string& name) const {
    if (!db_) return std::string();
    sqlite3_stmt* select = nullptr;
    std::string bytes;
    if (sqlite3_prepare_v2(db_, "SELECT data FROM recordings WHERE name = ?1", -1, &select, nullptr) == SQLITE_OK) {
        sqlite3_bind_text64(select, 1, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(select) == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(select, 0));
            if (data) bytes.assign(data, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        }
    }
    sqlite3_finalize(select);
    return bytes;
}

void ProgressStore::saveRecording(const std::string& name, const std::string& bytes) {
    sqlite3_stmt* upsert = nullptr;
    int rc = exec("CREATE TABLE IF NOT EXISTS recordings (name TEXT PRIMARY KEY NOT NULL, data BLOB NOT NULL) "
                  "WITHOUT ROWID");
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO recordings (name, data) VALUES (?1, ?2) "
                                "ON CONFLICT (name) DO UPDATE SET data = excluded.data",
                                -1, &upsert, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text64(upsert, 1, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_blob64(upsert, 2, bytes.data(), bytes.size(), SQLITE_STATIC);
        rc = sqlite3_step(upsert) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    if (rc != SQLITE_OK)
        log("progress store: could not save the recording \"" + name + "\" to " + path_ + ": " + lastError());
    sqlite3_finalize(upsert);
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
