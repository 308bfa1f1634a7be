/*
 * Checks with a table how formatAnalyticsParams() writes parameters: key=value pairs with one
 * space between them, in the order given and not sorted. Doubles get the shortest text that reads
 * back as the same value, so 15.0 becomes 15 while 0.1 + 0.2 needs all of 0.30000000000000004.
 * Texts are quoted, with quotes, line breaks and backslashes escaped.
 */
#include "analytics/AnalyticsFormat.h"

#include <gtest/gtest.h>

namespace sl {
namespace {

struct FormatCase {
    // Also the test's name, so letters and digits without spaces.
    const char* label;
    AnalyticsParams params;
    std::string expected;
};
// Makes a failure show the label instead of the raw bytes of the case.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class AnalyticsFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AnalyticsFormatTest, FormatsLikeTheConsole) {
    EXPECT_EQ(formatAnalyticsParams(GetParam().params), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnalyticsFormatTest,
    ::testing::Values(
        FormatCase{"None", {}, ""},
        FormatCase{"Ints", {{"level_index", 4}, {"delta", -12}}, "level_index=4 delta=-12"},
        FormatCase{"ShortestDoubles",
                   {{"a", 0.2}, {"b", 15.0}, {"c", -1.5}, {"d", 0.1 + 0.2}, {"e", 1e21}},
                   "a=0.2 b=15 c=-1.5 d=0.30000000000000004 e=1e+21"},
        FormatCase{"Texts",
                   {{"name", std::string("Level - 4")}, {"empty", std::string()},
                    {"tricky", std::string("say \"hi\"\n\\")}},
                   R"(name="Level - 4" empty="" tricky="say \"hi\"\n\\")"},
        FormatCase{"Bools", {{"on", true}, {"off", false}}, "on=true off=false"},
        FormatCase{"MixedKeepsOrder",
                   {{"z", 1}, {"a", std::string("x")}, {"m", 2.5}, {"b", true}},
                   R"(z=1 a="x" m=2.5 b=true)"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace sl
