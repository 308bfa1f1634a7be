// The printf/strtod forms stand in for <charconv> in the browser build: here they are
// held to <charconv>'s own results.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "core/NumberText.h"

namespace {

// Keeps the argument's own type, since the shortest text depends on it: 0.1f gives 0.1, but the
// same value widened to double gives 0.10000000149011612.
template <class F>
std::string charconv(F value) {
    // to_chars writes no terminator, so the string is cut at the returned end pointer.
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Many values sit where the layout changes. The shorter form wins and a tie goes to fixed: 1e5
// becomes 1e+05 (five characters against six), 1000 stays 1000, and 0.00012 stays fixed because
// both forms take seven.
const double kDoubles[] = {1,      -1,     0.5,   0.1,    1.0 / 3, 2.0 / 3, 123456789,  1234567890123456789.0,
                           1e5,    1e6,    1e7,   1e15,   1e16,    1e20,    1e21,       1e22,
                           1e23,   1e-4,   1e-5,  0.0001, 0.00012, 1.5e-7,  5e-324,     1.7976931348623157e308,
                           100,    1000,   12.5,  -0.001, 9.5,     1e100,   123456.789, 0.3,
                           299792458, 6.02214076e23, 1e300, 2.5e-300};

TEST(NumberText, shortestDoublesMatchCharconv) {
    for (const double v : kDoubles) EXPECT_EQ(sl::NumberText::shortestByPrintf(v, false), charconv(v)) << v;
    // A fixed seed, so a failing value comes up again on the next run.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 3000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(sl::NumberText::shortestByPrintf(v, false), charconv(v)) << v;
    }
}

TEST(NumberText, shortestFloatsMatchCharconv) {
    const float floats[] = {1.f, 0.1f, 0.2f, 1.f / 3, 16777216.f, 3.4028235e38f, 1e-4f, 1e-5f, 1e7f, 1e8f, 0.75f, -42.125f,
                            1.17549435e-38f, 100000.f, 1234567.f};
    for (const float v : floats) EXPECT_EQ(sl::NumberText::shortestByPrintf(v, true), charconv(v)) << v;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12);
    for (int i = 0; i < 3000; ++i) {
        const float v = mantissa(random) * std::pow(10.f, float(exponent(random)));
        ASSERT_EQ(sl::NumberText::shortestByPrintf(v, true), charconv(v)) << v;
    }
}

TEST(NumberText, specialValuesMatchCharconv) {
    // Compared as text because numbers would not do: NaN is unequal to itself, and -0.0 equals 0.0
    // although its text is -0.
    for (const double v : {0.0, -0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(sl::NumberText::shortestByPrintf(v, false), charconv(v));
}

TEST(NumberText, strictReadMatchesCharconv) {
    const char* texts[] = {"1",   "-1",  "0.5",  "1e5",  "1E-3", ".5",   "5.",  "-0",  "inf",     "-inf",   "nan",
                           "",    " 1",  "1 ",   "+1",   "0x10", "1e",   "e5",  "--1", "1.2.3",   "1e400",  "-1e400",
                           "abc", "1,5", "0x1p3", "12a", "infinity", "-", ".", "1e+5", "00012", "123456789012345678901234"};
    for (const char* text : texts) {
        const std::string_view t(text);
        double viaCharconv = 0;
        const auto result = std::from_chars(t.data(), t.data() + t.size(), viaCharconv);
        // Accepted means the whole text was used. For 12a the read succeeds but stops at the a, so
        // it is refused; 1e400 is refused through the range error.
        const bool accepted = result.ec == std::errc() && result.ptr == t.data() + t.size();
        double viaStrtod = 0;
        ASSERT_EQ(sl::NumberText::parseByStrtod(t, viaStrtod), accepted) << '"' << text << '"';
        // NaN never equals itself, so for nan the test checks acceptance alone.
        if (accepted && !std::isnan(viaCharconv)) {
            EXPECT_EQ(viaStrtod, viaCharconv) << text;
        }
    }
}

}  // namespace
