#pragma once
// Reads the words of a command as numbers, switches, texts and values. Each reader
// throws CommandError naming the word, what it should be and what it was.
#include <cstdint>
#include <string>

#include "automation/Token.h"
#include "core/Value.h"

namespace sl {

class ReferenceResolver;

class ArgumentParser {
public:
    // A whole number from min to max: "N must be a whole number from 0 to 10".
    static std::int64_t wholeNumber(const Token& word, const char* what, std::int64_t min, std::int64_t max);
    // A finite number (integer or decimal form) from min to max.
    static double number(const Token& word, const char* what, double min, double max);
    // on / off.
    static bool onOff(const Token& word, const char* what);
    // A quoted JSON text.
    static std::string text(const Token& word, const char* what);
    // A non-empty name, plain or quoted (store keys, scene names).
    static std::string name(const Token& word, const char* what);
    // A value for an operation or a field: an integer, a float, true/false, a quoted
    // text, none, or an object reference (a component when the reference names one).
    static Value value(const Token& word, const ReferenceResolver& references);

    // The word as it was written, for messages.
    static std::string shown(const Token& word);
    // Appends a path to a space-separated answer as one word: quoted when a space or a
    // quote in it would otherwise split it.
    static void appendWord(std::string& out, const std::string& path);

private:
    static bool looksNumeric(const std::string& text);
    static bool isInteger(const std::string& text);
    static bool parseInteger(const std::string& text, std::int64_t& out);
    static bool parseFloat(const std::string& text, double& out);
};

}  // namespace sl
