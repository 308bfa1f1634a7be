/*
 * Cuts a line into tokens with one cursor, `at`, which split() passes by reference to the two word
 * readers. Each reader starts on the word's first character and leaves the cursor just past its
 * last.
 */
#include "automation/LineTokenizer.h"

#include <nlohmann/json.hpp>
#include <string>

#include "automation/CommandError.h"

namespace sl {

static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::vector<Token> LineTokenizer::split(std::string_view line) {
    std::vector<Token> words;
    size_t at = 0;
    while (true) {
        while (at < line.size() && isSpace(line[at])) ++at;
        // Reached after the spaces are skipped, so an empty or blank line gives no words and
        // trailing spaces add none.
        if (at == line.size()) return words;
        words.push_back(line[at] == '"' ? quotedWord(line, at) : plainWord(line, at));
    }
}

Token LineTokenizer::quotedWord(std::string_view line, size_t& at) {
    const size_t start = at;
    // A backslash skips two characters, so an escaped quote does not end the text. That skip can
    // land beyond the end of the line, hence the >= below.
    size_t end = start + 1;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    if (end >= line.size()) throw CommandError("unterminated text starting at column " + std::to_string(start + 1));
    const std::string_view literal = line.substr(start, end + 1 - start);
    at = end + 1;
    if (at < line.size() && !isSpace(line[at]))
        throw CommandError("a space must follow the text " + std::string(literal));
    // With exceptions turned off, a parse failure comes back as a discarded value and is reported
    // as a CommandError.
    const auto parsed = nlohmann::json::parse(literal, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_string())
        throw CommandError("bad text " + std::string(literal) + ": not a valid JSON string");
    return Token{parsed.get<std::string>(), true};
}

Token LineTokenizer::plainWord(std::string_view line, size_t& at) {
    const size_t start = at;
    while (at < line.size() && !isSpace(line[at])) ++at;
    const std::string word(line.substr(start, at - start));
    if (word.find('"') != std::string::npos)
        throw CommandError("a quote in the middle of the word " + word + " (a text is a whole word: \"like this\")");
    return Token{word, false};
}

}  // namespace sl
