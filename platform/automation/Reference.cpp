/*
 * Splits the written form of a reference into base, optional index and members, without looking at
 * the game. parse() takes the base off the front, and parseMembers() walks the rest one
 * `.name[index]` at a time. `Coin[2].speed` becomes base `Coin`, index 2 and the member `speed`.
 * Text that does not fit throws a CommandError, so a caller never gets a half-parsed reference.
 */
#include "automation/Reference.h"

#include <cctype>
#include <charconv>

#include "automation/CommandError.h"

namespace sl {

// The cast matters because the cctype functions are undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
static bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
static bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + std::string.
static std::string indexText(const std::optional<std::size_t>& index) {
    if (!index) return "";
    std::string text = "[";
    text += std::to_string(*index);
    text += ']';
    return text;
}

Reference Reference::parse(const std::string& text) {
    Reference r;
    r.text_ = text;
    if (text.empty()) throw CommandError("an empty reference");
    if (text[0] == '/') {
        r.isPath_ = true;
        const size_t lastPart = text.rfind('/');
        // Searching from the last slash keeps dots in earlier parts: `/v1.2/Coin.speed` gives the
        // base `/v1.2/Coin` and the member `speed`. Without a dot, the whole text is the base.
        const size_t dot = text.find('.', lastPart);
        r.base_ = text.substr(0, dot);
        // Refuses a lone slash, a trailing slash and an empty part in the middle, as in `/A//B`.
        if (r.base_.size() < 2 || r.base_.back() == '/' || r.base_.find("//") != std::string::npos)
            throw CommandError("bad object path " + r.base_ + " (write /Root/Child)");
        if (dot != std::string::npos) r.parseMembers(text.substr(dot));
        return r;
    }
    size_t at = 0;
    while (at < text.size() && text[at] != '.' && text[at] != '[') {
        if (text[at] == ']' || text[at] == '/')
            throw CommandError("bad reference " + text + ": unexpected '" + text[at] + "'");
        ++at;
    }
    r.base_ = text.substr(0, at);
    if (r.base_.empty()) throw CommandError("bad reference " + text + ": it must start with a class, a tag or /path");
    // parseIndex() moves `at` past the closing bracket, so the members start right after it. base_
    // and baseIndex_ must be set before parseMembers(), whose messages use them.
    if (at < text.size() && text[at] == '[') r.baseIndex_ = parseIndex(text, at, text);
    r.parseMembers(text.substr(at));
    return r;
}

void Reference::parseMembers(const std::string& rest) {
    size_t at = 0;
    while (at < rest.size()) {
        // For `Main.levels[2]x` the message says that .field was expected after Main.levels[2],
        // the part read so far.
        if (rest[at] != '.')
            throw CommandError("bad reference " + text_ + ": expected .field after " + prefix(members_.size()));
        ++at;
        const size_t start = at;
        if (at < rest.size() && isNameStart(rest[at]))
            while (at < rest.size() && isNameChar(rest[at])) ++at;
        // A name that starts with a digit, or is missing, leaves `at` unmoved and ends here.
        if (at == start) throw CommandError("bad reference " + text_ + ": a field name must follow the dot");
        ReferenceMember m{rest.substr(start, at - start), std::nullopt};
        if (at < rest.size() && rest[at] == '[') m.index = parseIndex(rest, at, text_);
        members_.push_back(std::move(m));
    }
}

// Expects `at` on the opening bracket and leaves it just after the closing one. A missing closing
// bracket gives empty digits and is refused like `[]`, so `close` is a real position by the end.
std::optional<std::size_t> Reference::parseIndex(const std::string& text, std::size_t& at, const std::string& whole) {
    const size_t close = text.find(']', at);
    const std::string digits = close == std::string::npos ? "" : text.substr(at + 1, close - at - 1);
    std::size_t value = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || res.ptr != digits.data() + digits.size() ||
        !std::isdigit(static_cast<unsigned char>(digits[0])))
        throw CommandError("bad reference " + whole + ": an index is a whole number 0 or more in brackets, like [2]");
    // from_chars consumes all the digits even when the number overflows, so a number that is too
    // large passes the shape check above and gets its own message here.
    if (res.ec == std::errc::result_out_of_range)
        throw CommandError("bad reference " + whole + ": index " + digits + " is too large");
    at = close + 1;
    return value;
}

// A count beyond the number of members gives the full reference, and 0 gives the base with its
// index.
std::string Reference::prefix(std::size_t count) const {
    std::string out = base_ + indexText(baseIndex_);
    for (size_t i = 0; i < count && i < members_.size(); ++i)
        out += "." + members_[i].name + indexText(members_[i].index);
    return out;
}

}  // namespace sl
