// The quick JSON reader against nlohmann's parser: what it reads is the tree nlohmann
// gives, kind for kind; what it is not sure of it leaves to nlohmann, so that faults
// keep their words.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/JsonReader.h"
#include "core/JsonText.h"

namespace sl::test {
namespace {

// The same tree down to the kind of every number (nlohmann's == takes 1, 1u and 1.0
// as equal) and the sign of a zero.
::testing::AssertionResult sameTree(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << "at '" << at << "': " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << "at '" << at << "': keys differ";
            if (auto r = sameTree(*ia, *ib, at + "/" + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i)
            if (auto r = sameTree(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a != b || (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>())))
        return ::testing::AssertionFailure() << "at '" << at << "': " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

TEST(JsonReaderTest, ReadsWhatNlohmannReadsKindForKind) {
    const char* texts[] = {
        "{}", "[]", " \t\r\n[ ]\n", "0", "-0", "-0.0", "17", "-17", "1.5", "-2.25e-3", "1E5", "1e+2", "6.02e23",
        "18446744073709551615",   // the largest unsigned
        "18446744073709551616",   // one past it: a float
        "9223372036854775807", "-9223372036854775808",
        "-9223372036854775809",   // below the smallest signed: a float
        "0.1", "123456789.123456789", "true", "false", "null", "\"\"",
        R"("tab\tquote\"slash\/back\\\b\f\n\r")",
        "\"caf\xC3\xA9 \xE2\x80\xA6 \xF0\x9F\x9A\x97 \x7F\"",  // two, three and four bytes, and DEL
        R"({"b": 1, "a": [1, 2.0, "x", null, true], "c": {"d": {}}})",
        R"({"k": 1, "k": "last"})",  // a repeated key: the last is kept
        R"([[[[[]]]]])",
        R"("\u0041\u00e9\u2026\uD83D\uDE97\u0000end")",  // one to four bytes, a surrogate pair, a zero
        R"({"name": "Level1", "active": false, "childrenFile": "Levels/Level1.json"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json quick;
        ASSERT_TRUE(JsonReader::read(text, 256, quick));
        EXPECT_TRUE(sameTree(quick, nlohmann::json::parse(text)));
    }
}

// Faults, and what it leaves to nlohmann although nlohmann may read it.
TEST(JsonReaderTest, LeavesWhatItIsNotSureOfToNlohmann) {
    const std::string texts[] = {
        "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1: 2}", "[1 2]", "01", "1.", ".5", "-", "+1", "1e", "1e+",
        "tru", "truex", "nul", "[1] 2", "\"open", "\"a\x01\"", "\"bad \\x escape\"", "'single'", "/* no */ 1",
        R"("\uD83D")", R"("\uDE97")", R"("\uD83Dx")", R"("\uD83D\u0041")", R"("\u12")", R"("\u12G4")",
        "\xEF\xBB\xBF{}",  // a byte order mark is nlohmann's
        "1e999", "-1e999", "1e-400",      // out of range both ways
        "\"\xC0\xAF\"", "\"\xE0\x80\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xFF\"", "\"\xC3\"",
        std::string("[1,\0 2]", 7),
        std::string(257, '[') + std::string(257, ']'),  // deeper than allowed
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        nlohmann::json quick;
        EXPECT_FALSE(JsonReader::read(text, 256, quick));
    }
    nlohmann::json quick;
    EXPECT_TRUE(JsonReader::read(std::string(256, '[') + std::string(256, ']'), 256, quick));
}

// The words of a fault are nlohmann's, as before the quick reader, and what it leaves
// to nlohmann still reads.
TEST(JsonReaderTest, JsonTextWordsFaultsAndReadsTheRestAsBefore) {
    nlohmann::json out;
    JsonProblem problem;
    EXPECT_FALSE(JsonText::parse("{\n  \"a\": [1,\n  2,]\n}", out, problem));
    EXPECT_EQ(problem.brief, "line 3, column 5");
    EXPECT_FALSE(JsonText::parse("[1e999]", out, problem));
    EXPECT_EQ(problem.brief, "a number too large");
    EXPECT_FALSE(JsonText::parse(std::string(300, '['), out, problem));
    EXPECT_EQ(problem.brief, "nested more than 256 deep at line 1, column 257");
    ASSERT_TRUE(JsonText::parse("\xEF\xBB\xBF{\"e\": \"\\u00e9\", \"zero\": 1e-400}", out, problem));
    EXPECT_EQ(out["e"], "\xC3\xA9");
    EXPECT_EQ(out["zero"], 0.0);
}

// Every data file the game ships reads to nlohmann's tree.
TEST(JsonReaderTest, EveryShippedFileReadsAsNlohmannReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SL_GAME_ASSETS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        SCOPED_TRACE(entry.path().string());
        nlohmann::json quick;
        ASSERT_TRUE(JsonReader::read(text.str(), JsonText::kMaxDepth, quick));
        EXPECT_TRUE(sameTree(quick, nlohmann::json::parse(text.str())));
        ++files;
    }
    EXPECT_GT(files, 40);  // the scenes, the levels' files and the data files
}

}  // namespace
}  // namespace sl::test
