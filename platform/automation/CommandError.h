#pragma once
// Why a console line was refused. Commands and their helpers throw it; the console
// turns it into the line's `err` answer. Thrown before a command changes anything.
#include <stdexcept>
#include <string>

namespace sl {

class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& message) : std::runtime_error(message) {}

    // A well-formed reference that names nothing right now (Coin[7] with two coins,
    // a field holding none). `find` answers `none` for these instead of an error.
    static CommandError nothingThere(const std::string& message) {
        CommandError e(message);
        e.nothingThere_ = true;
        return e;
    }
    bool nothingThere() const { return nothingThere_; }

private:
    bool nothingThere_ = false;
};

}  // namespace sl
