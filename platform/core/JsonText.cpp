#include "JsonText.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <vector>

#include "JsonReader.h"
#include "Value.h"

namespace sl {
namespace {

// nlohmann counts bytes; people look for a line and a column.
std::string positionOf(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte just after the first bracket that goes deeper than `limit`, or 0.
std::size_t tooDeepAt(const std::string& text, int limit, int* deepest) {
    int depth = 0;
    int most = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and expose its brackets to the count.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            most = std::max(most, ++depth);
            // One past the index, the numbering positionOf() expects: with limit 2, "[[[" returns
            // 3. `deepest` is not written on this way out.
            if (depth > limit) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    if (deepest) *deepest = most;
    return 0;
}

// Cut at a character boundary, so that the excerpt stays valid UTF-8.
void cut(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    // With limit 2, "aéb" would be split inside the two-byte é, so the cut moves back to 1 and
    // leaves "a…". The mark comes on top of the limit.
    std::size_t at = limit;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    text.resize(at);
    text += "\xE2\x80\xA6";  // …
}

void appendScalar(std::string& out, const nlohmann::json& j, std::size_t limit) {
    if (j.is_string()) {
        // One byte more than the limit is kept, so that cut() still sees an overlong string as too
        // long.
        std::string start = j.get_ref<const std::string&>().substr(0, limit + 1);
        out += quoteJson(start);
    } else {
        out += j.dump();  // a number, boolean or null: short
    }
}

}  // namespace

int JsonText::nestingDepth(const std::string& text) {
    int deepest = 0;
    tooDeepAt(text, INT_MAX, &deepest);
    return deepest;
}

bool JsonText::parse(const std::string& text, nlohmann::json& out, JsonProblem& problem) {
    // Plain, valid text, which is nearly all of it, in one quick pass; the rest through
    // the checks and nlohmann's parser, which word what is wrong.
    if (nlohmann::json quick; JsonReader::read(text, kMaxDepth, quick)) {
        out = std::move(quick);
        return true;
    }
    if (const std::size_t at = tooDeepAt(text, kMaxDepth, nullptr)) {
        const std::string brief = "nested more than " + std::to_string(kMaxDepth) + " deep at " + positionOf(text, at);
        problem = {brief, brief};
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        problem = {positionOf(text, e.byte), excerpt(std::string(e.what()), 200)};
    } catch (const nlohmann::json::exception& e) {  // out_of_range for 1e999
        problem = {"a number too large", excerpt(std::string(e.what()), 200)};
    } catch (const std::exception& e) {  // no memory for the tree
        problem = {"too large to read", e.what()};
    }
    return false;
}

std::string JsonText::excerpt(const std::string& text, std::size_t limit) {
    std::string out = text.substr(0, limit + 4);
    cut(out, limit);
    return out;
}

std::string JsonText::excerpt(const nlohmann::json& value, std::size_t limit) {
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::vector<Open> open;
    std::string out;
    auto enter = [&](const nlohmann::json& j) {
        if (j.is_array() || j.is_object()) {
            out += j.is_array() ? '[' : '{';
            open.push_back({&j, j.cbegin()});
        } else {
            appendScalar(out, j, limit);
        }
    };
    enter(value);
    // Stops only once past the limit, so an unfinished walk is always cut and marked. With limit
    // 2, [1,2] grows to "[1", then to "[1,2", and comes out as "[1…".
    while (!open.empty() && out.size() <= limit) {
        Open& top = open.back();
        if (top.next == top.container->cend()) {
            out += top.container->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->cbegin()) out += ',';
        if (top.container->is_object()) out += quoteJson(top.next.key().substr(0, limit + 1)) + ':';
        const nlohmann::json& child = *top.next;
        ++top.next;  // before enter(), which may move `open`
        enter(child);
    }
    cut(out, limit);
    return out;
}

}  // namespace sl
