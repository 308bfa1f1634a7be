/*
 * Answers questions about single objects, counts live ones and switches objects on or off. Most
 * handlers resolve their first word to an object through the resolver and turn one property into
 * text. A reference that names nothing is an error for them, but an ordinary answer for `get
 * exists` and `find`.
 */
#include "automation/ObjectCommands.h"

#include <cstdint>
#include <limits>

#include "automation/ArgumentParser.h"
#include "automation/CommandError.h"
#include "automation/CommandLayer.h"
#include "core/ClassRegistry.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Value.h"

namespace sl {

namespace {

std::string boolText(bool b) { return b ? "true" : "false"; }

GameObject& object(CommandCall& c) { return c.references().object(c.arg(0)); }

// True only when the object and its parents are active, whereas selfActive reads the object's own
// flag alone.
std::string active(CommandCall& c) { return boolText(object(c).activeInHierarchy()); }
std::string selfActive(CommandCall& c) { return boolText(object(c).activeSelf()); }
std::string position(CommandCall& c) { return Value(object(c).position()).format(); }
std::string euler(CommandCall& c) { return Value(object(c).eulerAngles()).format(); }
std::string children(CommandCall& c) { return std::to_string(object(c).childCount()); }

std::string child(CommandCall& c) {
    GameObject& o = object(c);
    const auto k = ArgumentParser::wholeNumber(c.arg(1), "K", 0, std::numeric_limits<std::int64_t>::max());
    // Children count from 0, so an object with 3 children accepts K from 0 to 2. The parser has
    // already refused negative numbers, which keeps the cast to unsigned exact.
    if (std::uint64_t(k) >= o.childCount())
        throw CommandError(o.path() + " has " + std::to_string(o.childCount()) +
                           (o.childCount() == 1 ? " child" : " children") + "; there is no child " + std::to_string(k));
    return o.child(size_t(k))->path();
}

// An object the game has destroyed this frame is gone for the game already.
std::string exists(CommandCall& c) {
    try {
        return boolText(!object(c).isPendingDestroy());
    } catch (const CommandError& e) {
        // Only a sound reference that finds nothing means false; a malformed one or an unknown
        // name is still reported as an error.
        if (e.nothingThere()) return "false";
        throw;
    }
}

std::string find(CommandCall& c) {
    try {
        return object(c).path();
    } catch (const CommandError& e) {
        // The same split as in exists(): an absent object answers none, and other errors pass
        // through to the caller.
        if (e.nothingThere()) return "none";
        throw;
    }
}

std::string count(CommandCall& c) {
    const Token& word = c.arg(0);
    // Only a plain name can be counted, so paths, members and indexes such as `Coin[2]` are
    // refused here.
    if (word.text.empty() || word.text.find_first_of("./[]") != std::string::npos)
        throw CommandError("expected a class or tag name, not " + word.text);
    // Registered classes come first, so a tag spelled like a class cannot be counted by this
    // command. Any other name is taken as a tag, and a misspelled class therefore counts objects
    // with that tag instead of failing.
    if (const ClassInfo* cls = ClassRegistry::instance().find(word.text))
        return std::to_string(c.engine().findLive(*cls).size());
    return std::to_string(c.engine().findLiveWithTag(word.text).size());
}

std::string setActive(CommandCall& c) {
    GameObject& o = object(c);
    const Token& flag = c.arg(1);
    // The flag must be the bare word: a quoted "true" is text and is refused, and so is 1 or True.
    if (flag.quoted || (flag.text != "true" && flag.text != "false"))
        throw CommandError("set active takes true or false, not " + flag.text);
    o.setActive(flag.text == "true");
    return "";
}

}  // namespace

CommandLayer ObjectCommands::layer() {
    return {"engine core",
            {
                {"set active", {"set active OBJ true|false", 2, 2, setActive}},
                {"get active", {"get active OBJ", 1, 1, active}},
                {"get self-active", {"get self-active OBJ", 1, 1, selfActive}},
                {"get position", {"get position OBJ", 1, 1, position}},
                {"get euler", {"get euler OBJ", 1, 1, euler}},
                {"get children", {"get children OBJ", 1, 1, children}},
                {"get child", {"get child OBJ K", 2, 2, child}},
                {"get exists", {"get exists OBJ", 1, 1, exists}},
                {"get count", {"get count Class|Tag", 1, 1, count}},
                {"find", {"find OBJ", 1, 1, find}},
            },
            {}};
}

}  // namespace sl
