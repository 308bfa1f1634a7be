#pragma once
// The player's progress: 32-bit integers and texts by case-sensitive key, kept in one
// SQLite file. Every value is loaded into memory at open, so reads never touch the
// disk; a write updates memory at once and is committed by the store's writer thread,
// so the game never waits for the disk: the writes of one step (a StoreBatch, or one
// write outside any) go to the writer together, and it commits whatever it has been
// handed since its last commit in one transaction. flush() waits until everything
// written so far is on the disk.
//
// Durability: WAL journal with synchronous=FULL; each commit holds whole steps, in the
// order they were made, so a step is saved whole or not at all, and the file always
// holds the progress as it was after some step: a completed flush survives a killed
// process and a power cut. Each commit is then copied into the main file and the log
// emptied, so a saved step never lives only in the log, where a damaged byte would
// drop it without a trace; a log found at open that recovery cannot take in to its
// end is kept aside, byte for byte, and the player told. The file is held with an exclusive lock for as long as the
// store is open: a second copy of the game cannot write behind this one's in-memory
// values, it runs from memory instead. After open, only the writer thread uses the
// SQLite connection.
//
// A write the disk refuses (full, failing) is kept in memory and stays pending: it is
// saved again with the next step and when the store closes; meanwhile
// problem() says so, failingToSave() holds and problemSerial() moves on, so a notice on
// screen can follow. Lines the writer logs reach the log sink on the thread that uses
// the store, at its next flush, step or problemSerial().
//
// Damage: every row and every recording carries a checksum of what it holds, the
// file carries our application id and layout version, and the whole file is checked
// at open. A damaged recording is only not played back (the player is told); a file
// that fails anything else is moved aside (kept for the player, never replaced)
// and a new one started; a file from a newer version of the game is read but never
// written. One that cannot be opened for writing is left untouched (its values still
// read when it can be read), one that refuses a write at open (a full disk) stays in
// use. Each time problem() holds the text to show the player. Nothing here throws.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
        // Each commit is copied from the log into the main file, whose rows carry
        // checksums, before the step counts as saved.
        bool checkpointEveryStep = true;
    };

    // Opens or creates the store at path. Never throws; see problem().
    static std::unique_ptr<ProgressStore> open(const std::string& path);
    static std::unique_ptr<ProgressStore> open(const std::string& path, const Options& options);
    // An in-memory store (tests, or when no file can be used). With a problem (why no
    // file is used), problem() shows it and says that nothing is saved.
    static std::unique_ptr<ProgressStore> inMemory(const std::string& problem = {});
    // The files SQLite keeps beside a store: its path plus each of these.
    static std::vector<std::string> companionSuffixes();

    ~ProgressStore();  // saves what is still pending, and waits for it
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A missing key, or one holding the other type, reads 0 / "".
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    // A write replaces the key's value whatever its type was, in memory at once, and
    // goes to the writer on its own, or inside a batch with the batch. It never waits.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    // Waits until every write so far has been tried; true when nothing written is left
    // unsaved. Inside a batch the batch's own writes wait for its end (they make it
    // false). Never in a frame: this is what waits for the disk.
    bool flush();
    // flush() for another thread (a system callback that must not return before the
    // progress is saved): the same wait, while what the writer logged stays for the
    // thread that uses the store. A step still open there is not waited for.
    bool flushFromOtherThread();
    // Written values the file does not hold yet: on their way, or refused by the disk.
    bool hasPendingWrites() const;
    // A commit failed and what it held is still unsaved (the notice on screen).
    bool failingToSave() const;
    // Steps handed to the writer since open (a file store's; one in memory hands over
    // none): how a test tells that a piece of game code changed the store in one step.
    std::uint64_t stepsHandedOver() const;

    // Recordings: byte strings by name, in a table of their own beside the values (a
    // few KB each, read from the file when first asked for). A missing one reads "".
    // A write goes to the file with the step it is made in, like a value's, and like it
    // still holds in memory when saving fails.
    std::string getRecording(const std::string& name) const;
    void setRecording(const std::string& name, const std::string& bytes);

    const std::string& path() const;  // "" for in-memory
    // Empty when the store is fine; otherwise the text to show the player: a write
    // that failed, else what was found at open.
    std::string problem() const;
    // Changes every time problem() does. Also hands on what the writer logged.
    unsigned problemSerial() const;
    bool persistent() const;  // false when running from memory only

    // Where error lines go (defaults to stderr); the engine points it at its debug log.
    // An empty function goes back to stderr.
    static void setLogSink(std::function<void(const std::string&)> sink);

private:
    friend class StoreBatch;
    using Value = std::variant<int, std::string>;
    enum class Outcome { Opened, Damaged, Newer, Locked, Unavailable };
    enum class Layout { Empty, Version1, Version2, Current };
    // What one or more steps changed, in the order the steps came.
    struct Changes {
        std::map<std::string, Value> values;
        std::map<std::string, std::string> recordings;
        bool empty() const { return values.empty() && recordings.empty(); }
        void absorb(Changes newer);
    };

    ProgressStore(std::string path, Options options);

    void attach();
    Outcome connectAsOwner(std::string& reason);
    Outcome connect(std::string& reason);
    Outcome checkHealth(std::string& reason);
    bool readsBack() const;
    Outcome checkLayout(std::string& reason);
    Outcome loadValues(std::string& reason);
    Outcome loadRecordings(std::string& reason);
    bool hasRecordingsTable(int* rc = nullptr);
    int prepareForWrites();
    void checkWritable();
    bool keepUnreplayedLog();
    bool loadWithoutWriting();
    void loadNewerValues();
    void detach();
    void startAfresh(const std::string& damage, const std::vector<std::string>& companions);
    void runFromMemory(std::string problem);

    // The thread that uses the file from open on.
    void startWriter();
    void stopWriter();
    void runWriter();
    bool commitNow(Changes& changes, std::string& error);
    void copyLogIntoFile();
    void recordOutcome(bool committed, Changes changes, const std::string& error);

    void beginBatch();
    bool endBatch();  // true when it was the outermost
    void stage(const std::string& key, Value value);
    void handOverLocked(std::unique_lock<std::mutex>& lock);
    bool waitForWriter();
    void commitHandedOver(std::unique_lock<std::mutex>& lock);
    int commitChanges(const Changes& changes, std::string& error);
    int saveRow(const std::string& key, const Value& value);
    int saveRecording(const std::string& name, const std::string& bytes);
    void setWriteProblem(std::string text);
    void deliverLogs() const;

    int exec(const char* sql);
    std::string queryText(const char* sql, int& rc);
    Outcome failure(int rc, std::string& reason) const;
    std::string lastError() const;

    static void log(std::string_view line) noexcept;

    // Fixed once open.
    std::string path_;
    Options options_;
    bool persistent_ = false;
    // The writer's own, from open on.
    Layout layout_ = Layout::Empty;
    bool layoutSaved_ = false;  // the file holds the current layout, id and version
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool journalModeSet_ = false;  // the log and sync level are in force
    std::string checkpointError_;  // the last copy into the main file that failed; "" when fine
    // The rest is shared, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;   // the writer: work, or time to stop
    std::condition_variable tried_;  // flush(): the writer tried another commit
    std::string openProblem_;
    std::string writeProblem_;
    unsigned problemSerial_ = 0;
    int batchDepth_ = 0;
    std::unordered_map<std::string, Value> values_;  // what reads see
    std::unordered_map<std::string, std::string> recordings_;
    Changes staged_;     // the open step's writes
    Changes submitted_;  // handed to the writer, not taken yet
    Changes unsaved_;    // taken and refused by the disk: tried again with the next commit
    std::uint64_t submittedSerial_ = 0;  // steps handed over
    std::uint64_t triedSerial_ = 0;      // steps the writer has tried to commit
    bool committing_ = false;            // the writer holds changes it took
    bool failed_ = false;                // the last commit of changes failed
    bool stopping_ = false;
    mutable std::vector<std::string> writerLog_;
    std::thread writer_;
};

}  // namespace sl
