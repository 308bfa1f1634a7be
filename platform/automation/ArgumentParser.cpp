/*
 * Turns the tokens of a console line into typed values, or throws CommandError with a message
 * built from the offending word. Whether a word was quoted decides much: numbers and switches
 * refuse quoted words, text demands them, and value takes them as plain strings before trying
 * another reading. The private helpers split the numeric work, first judging a word's shape and
 * then converting it.
 */
#include "automation/ArgumentParser.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "automation/CommandError.h"
#include "automation/ReferenceResolver.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/NumberText.h"

namespace sl {

// Bounds as people write them: 1000000, not 1e+06.
static std::string boundText(double v) {
    // The size test comes before the cast, since converting an infinite or oversized double to
    // int64 is undefined.
    return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(std::int64_t(v)) : formatDouble(v);
}

std::string ArgumentParser::shown(const Token& word) { return word.quoted ? quoteJson(word.text) : word.text; }

void ArgumentParser::appendWord(std::string& out, const std::string& path) {
    out += out.empty() ? "" : " ";
    out += path.find_first_of(" \"") == std::string::npos ? path : quoteJson(path);
}

std::int64_t ArgumentParser::wholeNumber(const Token& word, const char* what, std::int64_t min, std::int64_t max) {
    std::int64_t v = 0;
    // The range is compared last, once v holds a parsed number; the shape test turns away 1.5 and
    // +5 early.
    if (word.quoted || !isInteger(word.text) || !parseInteger(word.text, v) || v < min || v > max)
        throw CommandError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                           std::to_string(max) + ", not " + shown(word));
    return v;
}

double ArgumentParser::number(const Token& word, const char* what, double min, double max) {
    double v = 0;
    if (word.quoted || !looksNumeric(word.text) || !parseFloat(word.text, v) || v < min || v > max)
        throw CommandError(std::string(what) + " must be a number from " + boundText(min) + " to " + boundText(max) +
                           ", not " + shown(word));
    return v;
}

bool ArgumentParser::onOff(const Token& word, const char* what) {
    if (!word.quoted && word.text == "on") return true;
    if (!word.quoted && word.text == "off") return false;
    throw CommandError(std::string(what) + " must be on or off, not " + shown(word));
}

std::string ArgumentParser::text(const Token& word, const char* what) {
    if (!word.quoted)
        throw CommandError(std::string(what) + " must be a quoted text (\"like this\"), not " + word.text);
    return word.text;
}

std::string ArgumentParser::name(const Token& word, const char* what) {
    if (word.text.empty()) throw CommandError(std::string(what) + " must not be empty");
    return word.text;
}

Value ArgumentParser::value(const Token& word, const ReferenceResolver& references) {
    if (word.quoted) return Value(word.text);
    const std::string& t = word.text;
    if (t == "true") return Value(true);
    if (t == "false") return Value(false);
    if (t == "none") return Value(static_cast<Object*>(nullptr));
    // A word that starts like a number is not tried as a reference: 12abc is parsed as a number
    // and not looked up.
    if (looksNumeric(t)) {
        std::int64_t i = 0;
        if (isInteger(t)) {
            // 9223372036854775808 is one past the int64 maximum and is refused instead of being
            // rounded to a double.
            if (!parseInteger(t, i)) throw CommandError("the integer " + t + " is out of range");
            return Value(i);
        }
        double d = 0;
        if (!parseFloat(t, d)) throw CommandError(t + " is not a number");
        return Value(d);
    }
    const Referent r = references.referent(word);
    if (r.component) return Value(static_cast<Object*>(r.component));
    if (r.object) return Value(static_cast<Object*>(r.object));
    throw CommandError::nothingThere("no live " + t);
}

bool ArgumentParser::looksNumeric(const std::string& t) {
    // Steps over one sign and one dot, then wants a digit: -.5 passes, while a lone - or .x does
    // not.
    size_t at = t.empty() ? 0 : (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (at < t.size() && t[at] == '.') ++at;
    return at < t.size() && std::isdigit(static_cast<unsigned char>(t[at]));
}

bool ArgumentParser::isInteger(const std::string& t) {
    const size_t start = !t.empty() && t[0] == '-' ? 1 : 0;
    if (start == t.size()) return false;
    for (size_t i = start; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

bool ArgumentParser::parseInteger(const std::string& t, std::int64_t& out) {
    const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars stops at the first character it cannot use, so the end pointer must be checked
    // too.
    return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool ArgumentParser::parseFloat(const std::string& t, double& out) {
    // NaN must not pass: it compares false with both bounds, so number() would accept it.
    return NumberText::parse(t, out) && std::isfinite(out);
}

}  // namespace sl
