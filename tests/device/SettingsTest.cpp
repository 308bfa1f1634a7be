/*
 * Checks how settings are loaded from JSON and looked up by type, and that neither warnings nor
 * load errors repeat a value. Values enter through set or load and leave through text, number and
 * flag, which take a fallback for a missing or wrongly typed key. The fixture supplies an empty
 * Settings, a temp folder and a log capture; the table of bad files builds on the same fixture.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace sl {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir.file(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    test::TempDir dir;
    test::LogCapture log;
    Settings settings;
};

TEST_F(SettingsTest, LoadsTextsNumbersAndFlagsOverExistingValues) {
    settings.set("kept", "from before");
    settings.set("volume", 1.0);
    const std::string file = write("settings.json", R"({"name": "Stunt", "volume": 0.5, "level": 3, "music": false})");

    // Starts with old text to show that a successful load empties it.
    std::string error = "stale";
    ASSERT_TRUE(settings.load(file, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(settings.text("name", ""), "Stunt");
    // The fallback 9 differs from both the earlier 1.0 and the loaded 0.5, so a wrong result shows
    // which value was used.
    EXPECT_EQ(settings.number("volume", 9), 0.5);
    EXPECT_EQ(settings.number("level", 9), 3);
    EXPECT_FALSE(settings.flag("music", true));
    EXPECT_EQ(settings.text("kept", ""), "from before");
    EXPECT_EQ(settings.text("absent", "fallback"), "fallback");
    EXPECT_EQ(log.size(), 0u) << "a missing key is not worth a warning";
}

TEST_F(SettingsTest, SetKeepsTheTypeItWasGiven) {
    // C++ prefers turning a pointer into a bool over building a std::string, so without an
    // overload for it a literal would be stored as true.
    settings.set("literal", "yes");  // a const char* must not become a flag
    settings.set("count", 3);
    settings.set("on", true);
    EXPECT_EQ(settings.text("literal", ""), "yes");
    EXPECT_EQ(settings.number("count", 0), 3);
    EXPECT_TRUE(settings.flag("on", false));
}

TEST_F(SettingsTest, WrongTypedLookupWarnsWithTheKeyButNeverTheValue) {
    settings.set("api_token", "s3cret-value");
    settings.set("volume", 0.25);

    EXPECT_EQ(settings.number("api_token", -1), -1);
    EXPECT_TRUE(settings.flag("api_token", true));
    EXPECT_EQ(settings.text("volume", "fallback"), "fallback");

    // One warning for each of the three lookups, in call order: the first two are about api_token,
    // the third about volume.
    const auto warnings = log.at(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"api_token\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[2].find("\"volume\""), std::string::npos) << warnings[2];
    EXPECT_EQ(log.all().find("s3cret"), std::string::npos) << log.all();
    EXPECT_EQ(log.all().find("0.25"), std::string::npos) << log.all();
}

struct BadFile {
    const char* label;
    const char* content;  // nullptr: no file at all
    const char* expected;  // part of the error after the file name
};
// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw bytes
// of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.label; }

class SettingsBadFileTest : public SettingsTest, public ::testing::WithParamInterface<BadFile> {};

// Every bad file leaves the settings as they were, names the file, and never repeats
// a value from it (each file holds a secret).
TEST_P(SettingsBadFileTest, FailsWithAClearErrorAndChangesNothing) {
    const BadFile& bad = GetParam();
    // Several files hold a readable token before their fault, so a load that stored values as it
    // went would replace "kept".
    settings.set("token", "kept");
    const std::string file = bad.content ? write("settings.json", bad.content) : dir.file("missing.json");

    std::string error;
    EXPECT_FALSE(settings.load(file, error));
    // Position 0 means that the error starts with these words.
    EXPECT_EQ(error.find("settings file " + file), 0u) << error;
    EXPECT_NE(error.find(bad.expected), std::string::npos) << error;
    EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    EXPECT_EQ(settings.text("token", ""), "kept");
    EXPECT_EQ(settings.number("volume", -1), -1);
}

// Columns count from 1. In Truncated the second line has 14 characters, so the error is at 15,
// just past the end. In BadLiteralAfterSecret the n of nope is in column 13 and could begin null;
// the o in column 14 cannot follow it. The labels become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsBadFileTest,
    ::testing::Values(
        BadFile{"Missing", nullptr, " not found"},
        BadFile{"Empty", "", "not valid JSON (line 1, column 1)"},
        BadFile{"Truncated", "{\"token\": \"s3cret\",\n \"volume\": 0.5", "not valid JSON (line 2, column 15)"},
        BadFile{"BadLiteralAfterSecret", "{\"token\": \"s3cret\",\n  \"volume\": nope}", "(line 2, column 14)"},
        BadFile{"UnquotedSecret", "{\"token\": s3cret}", "(line 1, column 11)"},
        BadFile{"NumberTooLarge", R"({"token": "s3cret", "volume": 1e999})", "not valid JSON (a number too large)"},
        BadFile{"TopLevelArray", "[\"s3cret\"]", "must hold a JSON object"},
        BadFile{"NullValue", R"({"token": "s3cret", "volume": null})", "key \"volume\" holds null"},
        BadFile{"ArrayValue", R"({"token": "s3cret", "volume": [1, 2]})", "key \"volume\" holds an array"},
        BadFile{"ObjectValue", R"({"volume": {"token": "s3cret"}})", "key \"volume\" holds an object"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTest, AFolderIsNotASettingsFile) {
    std::string error;
    EXPECT_FALSE(settings.load(dir.path().string(), error));
    EXPECT_EQ(error, "settings file " + dir.path().string() + " cannot be read: a directory, not a file");
}

}  // namespace
}  // namespace sl
