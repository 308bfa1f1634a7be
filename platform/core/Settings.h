#pragma once
// Engine settings read from a flat JSON object: {"key": "text" | number | true/false}.
// Values may be secrets (keys, tokens), so nothing here ever writes a value to the log
// or into an error text; messages name the file and the key only.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sl {

class Settings {
public:
    // Reads `file` and adds its values, replacing keys already present; keys the file
    // does not name keep their values. On any error nothing changes, `error` says what
    // was wrong (file, parse position or key) and the result is false.
    bool load(const std::string& file, std::string& error);

    // A missing key gives the fallback quietly; a key of another type gives the
    // fallback and a warning naming the key.
    std::string text(const std::string& key, const std::string& fallback) const;
    double number(const std::string& key, double fallback) const;
    bool flag(const std::string& key, bool fallback) const;

    void set(const std::string& key, const std::string& value);
    void set(const std::string& key, const char* value);  // not the bool overload
    void set(const std::string& key, double value);
    void set(const std::string& key, int value);  // not ambiguous between double and bool
    void set(const std::string& key, bool value);

    // Moves at every change (a set, a load), so a reader on the frame's path may keep
    // a value it read until then.
    std::uint64_t version() const { return version_; }
    // flag() reads that key without a warning: it is missing or holds a flag.
    bool readsAsFlag(const std::string& key) const;

    // The current engine's settings (the game loads them at start): each engine has its
    // own, from nothing. Only while there is an engine.
    static Settings& global();

private:
    using Value = std::variant<std::string, double, bool>;

    template <class T>
    T lookup(const std::string& key, T fallback) const;
    void assign(const std::string& key, Value value);
    void changed();

    std::map<std::string, Value> values_;
    std::uint64_t version_ = 1;
};

}  // namespace sl
