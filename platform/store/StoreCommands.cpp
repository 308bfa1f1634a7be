/*
 * Turns console commands into reads and writes of the current progress store: a get answers from
 * memory, while a set changes memory first and then blocks until the disk has been tried.
 */
#include "store/StoreCommands.h"

#include <climits>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/Value.h"
#include "store/Store.h"

namespace sl {

namespace {

std::string key(CommandCall& c) { return ArgumentParser::name(c.arg(0), "KEY"); }

// A missing key, or one holding a text, prints 0, just like a stored 0.
std::string getInt(CommandCall& c) { return std::to_string(Store::getInt(key(c))); }
std::string getText(CommandCall& c) { return quoteJson(Store::getString(key(c))); }

// The value holds in memory either way; the answer waits until it is on the disk and
// says whether it got there.
std::string savedOnDisk() {
    // flush() covers every write so far, not only this command's.
    if (!Store::current()->flush()) throw CommandError(Store::current()->problem());
    return "";
}

std::string setInt(CommandCall& c) {
    // Read in its own statement, since C++ leaves the order of arguments within one call open.
    const std::string k = key(c);
    // The limits are int's own because the result is narrowed to int.
    Store::setInt(k, int(ArgumentParser::wholeNumber(c.arg(1), "INT", INT_MIN, INT_MAX)));
    return savedOnDisk();
}

std::string setText(CommandCall& c) {
    const std::string k = key(c);
    Store::setString(k, ArgumentParser::text(c.arg(1), "TEXT"));
    return savedOnDisk();
}

}  // namespace

CommandLayer StoreCommands::layer() {
    return {"store layer",
            {
                {"get store", {"get store KEY", 1, 1, getInt}},
                {"get store-text", {"get store-text KEY", 1, 1, getText}},
                {"set store", {"set store KEY INT", 2, 2, setInt}},
                {"set store-text", {"set store-text KEY TEXT", 2, 2, setText}},
            },
            {}};
}

}  // namespace sl
