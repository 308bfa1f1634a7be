#pragma once
// The player's progress: 32-bit integers and texts by case-sensitive key, kept in one
// SQLite file. Every value is loaded into memory at open, so reads never touch the
// disk; a write updates memory and commits to the file before it returns.
//
// Durability: WAL journal with synchronous=FULL, one transaction per write, so a
// completed write survives a killed process and a power cut. The file is held with an
// exclusive lock for as long as the store is open: a second copy of the game cannot
// write behind this one's in-memory values, it runs from memory instead.
//
// Nothing here throws. A file that cannot be used never stops the game: a damaged one
// is moved aside (kept for the player, never replaced), one that cannot be opened for
// writing is left untouched (its values still read when it can be read), one that
// refuses a write at open (a full disk) stays in use, and each time problem() holds
// the text to show the player.
#include <functional>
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

class ProgressStore {
public:
    // Opens or creates the store at path. Never throws; see problem().
    static std::unique_ptr<ProgressStore> open(const std::string& path);
    // An in-memory store (tests, or when no file can be used). With a problem (why no
    // file is used), problem() shows it and says that nothing is saved.
    static std::unique_ptr<ProgressStore> inMemory(const std::string& problem = {});
    // The files SQLite keeps beside a store: its path plus each of these.
    static std::vector<std::string> companionSuffixes();

    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A missing key, or one holding the other type, reads 0 / "".
    int getInt(const std::string& key) const;
    std::string getString(const std::string& key) const;
    // A write replaces the key's value whatever its type was. When saving fails the
    // error goes to the log sink and the value still holds in memory for this run.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

    // Recordings: byte strings by name, in a table of their own beside the values (a
    // few KB each, read from the file when first asked for). A missing one reads "".
    // A write commits like a value's and, like it, still holds in memory when saving fails.
    std::string getRecording(const std::string& name) const;
    void setRecording(const std::string& name, const std::string& bytes);

    const std::string& path() const;  // "" for in-memory
    // Empty when the store opened cleanly; otherwise the text to show the player.
    const std::string& problem() const;
    bool persistent() const;  // false when running from memory only

    // Where error lines go (defaults to stderr); the engine points it at its debug log.
    // An empty function goes back to stderr.
    static void setLogSink(std::function<void(const std::string&)> sink);

private:
    using Value = std::variant<int, std::string>;
    enum class Outcome { Opened, Damaged, Locked, Unavailable };

    explicit ProgressStore(std::string path);

    void attach();
    Outcome connect(std::string& reason);
    Outcome checkHealth(std::string& reason);
    int prepareForWrites();
    int loadValues();
    void checkWritable();
    bool loadWithoutWriting();
    void detach();
    void startAfresh(const std::string& damage, const std::vector<std::string>& companions);
    void runFromMemory(std::string problem);

    void write(const std::string& key, Value value);
    std::string loadRecording(const std::string& name) const;
    void saveRecording(const std::string& name, const std::string& bytes);
    void save(const std::string& key, const Value& value);

    int exec(const char* sql);
    std::string queryText(const char* sql, int& rc);
    Outcome failure(int rc, std::string& reason) const;
    std::string lastError() const;

    static void log(std::string_view line) noexcept;

    std::string path_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Value> values_;
    mutable std::unordered_map<std::string, std::string> recordings_;
};

}  // namespace sl
