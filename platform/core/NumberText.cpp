/*
 * Public calls go through <charconv> where the library has it for floating point, and otherwise
 * through the printf and strtod forms, which are compiled either way. Writing tries ever more
 * digits until the text reads back as the value; reading accepts a text only when the parser has
 * used all of it.
 */
#include "NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// libstdc++ has floating-point <charconv> from GCC 11; libc++ of LLVM 14 has none.
#if defined(__GLIBCXX__) && defined(__cpp_lib_to_chars)
#define SL_FLOAT_CHARCONV 1
#else
#define SL_FLOAT_CHARCONV 0
#endif

namespace sl {
namespace {

std::string printed(const char* format, int precision, double value) {
    // Tiny values come out longer still: 5e-324 takes 324 places, 326 characters in all, which
    // fits too.
    char text[400];  // %f of the largest double has 309 digits before the point
    const int n = std::snprintf(text, sizeof text, format, precision, value);
    return std::string(text, n > 0 ? std::size_t(n) : 0);
}

// A float is read by strtof directly, because going through double could round twice.
bool readsBack(const std::string& text, double value, bool asFloat) {
    return asFloat ? std::strtof(text.c_str(), nullptr) == float(value) : std::strtod(text.c_str(), nullptr) == value;
}

#if SL_FLOAT_CHARCONV
template <class F>
std::string viaCharconv(F value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
#endif

}  // namespace

std::string NumberText::shortestByPrintf(double value, bool asFloat) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as the value.
    std::string scientific;
    int digits = 1;
    // 17 significant digits identify any double, so the loop ends by its break.
    for (; digits <= 17; ++digits) {
        scientific = printed("%.*e", digits - 1, value);
        if (readsBack(scientific, value, asFloat)) break;
    }
    // 12.5 stops at 1.25e+01: 3 digits, exponent 1, hence 3 - 1 - 1 = 1 place and "12.5". 100000
    // stops at 1e+05, and its six fixed characters lose to five.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // The same digits without an exponent: past the point only what the digits need.
    const std::string fixed = printed("%.*f", std::max(0, digits - 1 - exponent), value);
    if (fixed.size() <= scientific.size() && readsBack(fixed, value, asFloat)) return fixed;
    return scientific;
}

bool NumberText::parseByStrtod(std::string_view text, double& value) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    for (const char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string whole(text);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(whole.c_str(), &end);
    if (end != whole.c_str() + whole.size() || errno == ERANGE) return false;
    value = read;
    return true;
}

std::string NumberText::shortest(double value) {
#if SL_FLOAT_CHARCONV
    return viaCharconv(value);
#else
    return shortestByPrintf(value, false);
#endif
}

std::string NumberText::shortest(float value) {
#if SL_FLOAT_CHARCONV
    return viaCharconv(value);
#else
    return shortestByPrintf(value, true);
#endif
}

bool NumberText::parse(std::string_view text, double& value) {
#if SL_FLOAT_CHARCONV
    // On "12abc" the read stops at the 'a', short of the end, so the answer is false although
    // value already holds 12.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
#else
    return parseByStrtod(text, value);
#endif
}

}  // namespace sl
