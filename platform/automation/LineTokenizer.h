#pragma once
// Splits a console line into words at spaces and tabs. A word that starts with a
// double quote is a JSON string and may hold spaces ("Level - 4", "/Coins/Gold Coin").
#include <string_view>
#include <vector>

#include "automation/Token.h"

namespace sl {

class LineTokenizer {
public:
    // Throws CommandError for an unterminated or malformed quoted word, and for a
    // quote in the middle of a word.
    static std::vector<Token> split(std::string_view line);

private:
    static Token quotedWord(std::string_view line, size_t& at);
    static Token plainWord(std::string_view line, size_t& at);
};

}  // namespace sl
