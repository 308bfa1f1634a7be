#pragma once
// The player's progress: 32-bit integers and texts by case-sensitive key, kept in one
// SQLite file. Every value is loaded into memory at open, so reads never touch the
// disk; a write updates memory and commits to the file before it returns (inside a
// StoreBatch: when the batch ends).
//
// Durability: WAL journal with synchronous=FULL, one transaction per write, or per
// StoreBatch when a game step changes several keys, so a step is saved whole or not at
// all, and a completed one survives a killed process and a power cut. The file is held
// with an exclusive lock for as long as the store is open: a second copy of the game
// cannot write behind this one's in-memory values, it runs from memory instead.
//
// A write the disk refuses (full, failing) is kept in memory and stays pending: it is
// saved again with the next write, by flush() and when the store closes; meanwhile
// problem() says so and problemSerial() moves on, so a notice on screen can follow.
//
// Damage: every row carries a checksum of its key, type and value, the file carries
// our application id and layout version, and the whole file is checked at open.
// A file that fails any of that is moved aside (kept for the player, never replaced)
// and a new one started; a file from a newer version of the game is read but never
// written. One that cannot be opened for writing is left untouched (its values still
// read when it can be read), one that refuses a write at open (a full disk) stays in
// use. Each time problem() holds the text to show the player. Nothing here throws.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sl {

class StoreBatch;

class ProgressStore {
public:
    // How the file is driven. Only tests change these: to run on a fault-injecting
    // file layer, or to show that their checks see what a weaker setting loses.
    struct Options {
        std::string vfs;  // a registered SQLite VFS; "" for the default
        std::string journalMode = "WAL";
        std::string synchronous = "FULL";
    };

    // Opens or creates the store at path. Never throws; see problem().
    static std::unique_ptr<ProgressStore> open(const std::string& path);
    static std::unique_ptr<ProgressStore> open(const std::string& path, const Options& options);
    // An in-memory store (tests, or when no file can be used). With a problem (why no
    // file is used), problem() shows it and says that nothing is saved.
    static std::unique_ptr<ProgressStore> inMemory(const std::string& problem = {});
    // The files SQLite keeps beside a store: its path plus each of these.
    static std::vector<std::string> companionSuffixes();

    ~ProgressStore();  // saves what is still pending
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A missing key, or one holding the other type, reads 0 / "".
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    // A write replaces the key's value whatever its type was, in memory at once.
    // False when it should have reached the file and did not: it stays pending.
    // Inside a batch it goes to the file with the batch.
    bool setInt(const std::string& key, int value);
    bool setString(const std::string& key, const std::string& value);
    // Saves every pending value now; true when none is left.
    bool flush();
    bool hasPendingWrites() const;

    // Recordings: byte strings by name, in a table of their own beside the values (a
    // few KB each, read from the file when first asked for). A missing one reads "".
    // A write commits like a value's and, like it, still holds in memory when saving fails.
    std::string getRecording(const std::string& name) const;
    void setRecording(const std::string& name, const std::string& bytes);

    const std::string& path() const;  // "" for in-memory
    // Empty when the store is fine; otherwise the text to show the player: a write
    // that failed, else what was found at open.
    std::string problem() const;
    // Changes every time problem() does.
    unsigned problemSerial() const;
    bool persistent() const;  // false when running from memory only

    // Where error lines go (defaults to stderr); the engine points it at its debug log.
    // An empty function goes back to stderr.
    static void setLogSink(std::function<void(const std::string&)> sink);

private:
    friend class StoreBatch;
    using Value = std::variant<int, std::string>;
    enum class Outcome { Opened, Damaged, Newer, Locked, Unavailable };
    enum class Layout { Empty, Version1, Current };

    ProgressStore(std::string path, Options options);

    void attach();
    Outcome connect(std::string& reason);
    Outcome checkHealth(std::string& reason);
    bool readsBack() const;
    Outcome checkLayout(std::string& reason);
    Outcome loadValues(std::string& reason);
    int prepareForWrites();
    void checkWritable();
    bool loadWithoutWriting();
    void loadNewerValues();
    void detach();
    void startAfresh(const std::string& damage, const std::vector<std::string>& companions);
    void runFromMemory(std::string problem);

    void beginBatch();
    bool endBatch();
    bool write(const std::string& key, Value value);
    bool flushLocked();
    int commitPending(std::string& error);
    int saveRow(const std::string& key, const Value& value);
    void setWriteProblem(std::string text);
    std::string loadRecording(const std::string& name) const;
    void saveRecording(const std::string& name, const std::string& bytes);

    int exec(const char* sql);
    std::string queryText(const char* sql, int& rc);
    Outcome failure(int rc, std::string& reason) const;
    std::string lastError() const;

    static void log(std::string_view line) noexcept;

    std::string path_;
    Options options_;
    std::string openProblem_;
    std::string writeProblem_;
    unsigned problemSerial_ = 0;
    Layout layout_ = Layout::Empty;
    bool layoutSaved_ = false;  // the file holds the current layout, id and version
    int batchDepth_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, Value> values_;
    std::map<std::string, Value> pending_;  // changed in memory, not yet in the file
    mutable std::unordered_map<std::string, std::string> recordings_;
};

}  // namespace sl
