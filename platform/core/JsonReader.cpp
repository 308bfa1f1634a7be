/*
 * Reads JSON text in one forward pass by recursive descent, building each value directly in the
 * nlohmann tree. JsonReader::read() makes a Reader over the text; document() reads one value, and
 * value() picks the routine to follow from the next byte, with object() and array() calling back
 * into value(). They share one cursor, at_, which a routine leaves just past what it read. A false
 * return travels straight up and ends the reading, with neither the cursor nor the partly built
 * tree put back.
 */
#include "JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "NumberText.h"

namespace sl {

namespace {

// Used for the third and fourth bytes only; the second has a range that depends on the first.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above),
// 0 when it is not one: the ranges nlohmann accepts, no overlong forms, no surrogates.
std::size_t sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // C0 and C1 are left out because they could only spell codes below 0x80, which take one byte.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // E0 followed by less than A0 would spell a code below 0x800, and ED followed by more than
        // 9F would reach the surrogates from D800 up.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        // F0 followed by less than 90 would spell a code below 0x10000, and F4 followed by more
        // than 8F one above 0x10FFFF.
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut off by the end of the text is refused before
    // p[1] is read.
    if (std::size_t(end - p) < length || p[1] < low || p[1] > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!continuation(p[i])) return 0;
    return length;
}

// Keeps pointers into the caller's text and copies none of it, so the text must outlive the
// reading.
class Reader {
public:
    Reader(std::string_view text, int maxDepth)
        : at_(reinterpret_cast<const unsigned char*>(text.data())), end_(at_ + text.size()), maxDepth_(maxDepth) {}

    bool document(nlohmann::json& out) {
        if (!value(out, 0)) return false;
        skipSpace();
        // Anything but white space after the value is a fault, so "1 2" is refused.
        return at_ == end_;
    }

private:
    void skipSpace() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    // `depth` is the number of brackets already open around this value. It skips leading space
    // itself, so callers need not do so after a colon or comma.
    bool value(nlohmann::json& out, int depth) {
        skipSpace();
        if (at_ == end_) return false;
        switch (*at_) {
            case '{':
                return object(out, depth + 1);
            case '[':
                return array(out, depth + 1);
            case '"': {
                std::string text;
                if (!string(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return literal("true", out, nlohmann::json(true));
            case 'f':
                return literal("false", out, nlohmann::json(false));
            case 'n':
                return literal("null", out, nlohmann::json(nullptr));
            default:
                // Any other byte lands here too; number() refuses what starts with neither a digit
                // nor a minus.
                return number(out);
        }
    }

    // Looks no further than the word: in "truex" the x is left for the caller, which refuses it.
    bool literal(std::string_view word, nlohmann::json& out, nlohmann::json value) {
        if (std::size_t(end_ - at_) < word.size() || std::string_view(reinterpret_cast<const char*>(at_), word.size()) != word)
            return false;
        at_ += word.size();
        out = std::move(value);
        return true;
    }

    bool object(nlohmann::json& out, int depth) {
        // Tested before going deeper, which also bounds the recursion: with maxDepth_ 2, the third
        // bracket of "[[[" is refused.
        if (depth > maxDepth_) return false;
        ++at_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        skipSpace();
        if (at_ < end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        std::string key;
        for (;;) {
            skipSpace();
            if (at_ == end_ || *at_ != '"' || !string(key)) return false;
            skipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            // Read into its place: a repeated key's last value is the one kept.
            if (!value(members[key], depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            // The loop then demands another key, so a comma before the closing brace fails.
            if (*at_ == ',') {
                ++at_;
                continue;
            }
            if (*at_ != '}') return false;
            ++at_;
            return true;
        }
    }

    bool array(nlohmann::json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++at_;
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        skipSpace();
        if (at_ < end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            // The element is added as null and filled in place. The reference stays good because
            // the nested reading never touches this array. In "[1,]" the bracket reaches number()
            // and is refused.
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == ',') {
                ++at_;
                continue;
            }
            if (*at_ != ']') return false;
            ++at_;
            return true;
        }
    }

    // At the opening quote; `out` gets the text between the quotes.
    bool string(std::string& out) {
        out.clear();
        const unsigned char* run = ++at_;  // the stretch since the last escape
        auto flush = [&] { out.append(reinterpret_cast<const char*>(run), std::size_t(at_ - run)); };
        while (at_ < end_) {
            const unsigned char c = *at_;
            if (c == '"') {
                flush();
                ++at_;
                return true;
            }
            // Raw control characters, line breaks included, must be written as escapes.
            if (c < 0x20) return false;
            if (c == '\\') {
                // Must come before the cursor moves, since flush() copies up to at_ and would
                // otherwise take the backslash along.
                flush();
                if (++at_ == end_) return false;
                switch (*at_) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u':
                        if (!escapedCode(out)) return false;
                        // escapedCode() has already moved past the digits, so there is no further
                        // step here, unlike the one-letter escapes below.
                        run = at_;
                        continue;
                    default: return false;
                }
                run = ++at_;
                continue;
            }
            if (c < 0x80) {
                ++at_;
                continue;
            }
            // Only checked and stepped over; the bytes are copied with the rest of the run at the
            // next flush.
            const std::size_t length = sequenceLength(at_, end_);
            if (!length) return false;
            at_ += length;
        }
        return false;
    }

    // Four hex digits after \u (at the u); -1 when they are not.
    long hex4() {
        // Five bytes: the u and its four digits.
        if (end_ - at_ < 5) return -1;
        long code = 0;
        for (int i = 1; i <= 4; ++i) {
            const unsigned char c = at_[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return -1;
            code = code * 16 + digit;
        }
        at_ += 5;
        return code;
    }

    // \uXXXX at the u, a surrogate pair as two, appended as UTF-8; a lone surrogate is
    // a fault.
    bool escapedCode(std::string& out) {
        long code = hex4();
        if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
            ++at_;
            const long low = hex4();
            // This also catches the -1 of hex4().
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            // For example E9 becomes C3 A9: the upper bits 3 go into the first byte, the lower
            // six, 0x29, into the second.
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    bool digits() {
        const unsigned char* start = at_;
        while (at_ < end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ > start;
    }

    // JSON's grammar; the kinds nlohmann gives: a whole number without a sign is
    // unsigned, with one signed, either as a float when it does not fit.
    bool number(nlohmann::json& out) {
        const unsigned char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_) return false;
        // A leading zero stands alone: "012" stops before the 1, which the caller then refuses.
        if (*at_ == '0')
            ++at_;
        else if (!digits())
            return false;
        // A fraction or exponent makes a float even when the value is whole, as in 1.0 or 1e2.
        bool whole = true;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            if (!digits()) return false;
            whole = false;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digits()) return false;
            whole = false;
        }
        const char* first = reinterpret_cast<const char*>(start);
        const char* last = reinterpret_cast<const char*>(at_);
        if (whole) {
            if (negative) {
                std::int64_t n = 0;
                if (auto [end, ec] = std::from_chars(first, last, n); ec == std::errc{} && end == last) {
                    out = n;
                    return true;
                }
            } else {
                std::uint64_t n = 0;
                // One past the largest 64-bit value, 18446744073709551616, fails here and goes on
                // to be read as a double.
                if (auto [end, ec] = std::from_chars(first, last, n); ec == std::errc{} && end == last) {
                    out = n;
                    return true;
                }
            }
        }
        double d = 0;  // NumberText: the wasm toolchain's <charconv> reads no floating point
        if (!NumberText::parse(std::string_view(first, std::size_t(last - first)), d) || !std::isfinite(d)) return false;
        out = d;
        return true;
    }

    // Never passes end_; each read through it needs at_ < end_ checked first, here or by the
    // caller.
    const unsigned char* at_;
    const unsigned char* end_;
    int maxDepth_;
};

}  // namespace

bool JsonReader::read(std::string_view text, int maxDepth, nlohmann::json& out) {
    return Reader(text, maxDepth).document(out);
}

}  // namespace sl
