/*
 * Sends events through the static Analytics calls and checks both places they arrive: the JSON
 * lines in the output file and the listeners of events(). The fixture points the output at a file
 * in its own temp folder and connects a recorder before each test, then undoes both, because the
 * output file is static state that would carry over into the next test. The captured log shows
 * whether a failure was reported, and how often. The default location is checked in a child
 * process, where no earlier call has set an output file.
 */
#include "analytics/Analytics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "core/Paths.h"

namespace sl {
namespace {

// A file that is missing gives an empty list, so callers compare the size before they index. The
// tests read while the output is still set, so an event has to be in the file by the time its call
// returns.
std::vector<std::string> readLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test writes to its own file and records what events() delivered.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Analytics::setOutputFile(file);
        id_ = Analytics::events().connect([this](const std::string& name, const AnalyticsParams& params) {
            seen.emplace_back(name, params);
        });
    }
    void TearDown() override {
        // The listener captures this and writes into seen, so it must be gone before the fixture's
        // members are destroyed.
        id_.disconnect();
        Analytics::setOutputFile("");
    }

    // Declared before file, whose initializer calls it: members are initialized in declaration
    // order.
    test::TempDir dir;
    std::string file = dir.file("analytics.jsonl");
    test::LogCapture log;
    std::vector<std::pair<std::string, AnalyticsParams>> seen;

private:
    sl::Connection id_;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithParamsInOrder) {
    // The keys are not in alphabetical order, so output that sorted them would fail the comparison
    // below.
    const AnalyticsParams shop = {{"item", std::string("car \"Red\"")}, {"price", 2.5}, {"owned", false}, {"count", 3}};
    Analytics::levelStart(2);
    Analytics::customEvent("shop_buy", shop);
    Analytics::levelComplete(2);
    Analytics::levelFail(5);
    Analytics::customEvent("ping");

    struct Expected {
        std::string event;
        std::string params;
    };
    const std::vector<Expected> expected = {
        {"level_start", R"({"level_index":2})"},
        {"shop_buy", R"({"item":"car \"Red\"","price":2.5,"owned":false,"count":3})"},
        {"level_complete", R"({"level_index":2})"},
        {"level_fail", R"({"level_index":5})"},
        {"ping", "{}"},
    };
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), expected.size());
    const std::regex utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // ordered_json keeps the keys as they stand in the file; plain json would sort them to
        // event, params, time and hide a wrong order.
        const auto line = nlohmann::ordered_json::parse(lines[i]);
        std::vector<std::string> keys;
        for (const auto& item : line.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "event", "params"})) << lines[i];
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utc)) << lines[i];
        EXPECT_EQ(line["event"], expected[i].event);
        EXPECT_EQ(line["params"].dump(), expected[i].params);
    }

    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].first, expected[i].event);
    EXPECT_EQ(seen[0].second, (AnalyticsParams{{"level_index", 2}}));
    EXPECT_EQ(seen[1].second, shop);
    EXPECT_EQ(log.size(), 0u) << log.all();
}

TEST_F(AnalyticsTest, AppendsToWhatTheFileAlreadyHolds) {
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // first event is appended.
    std::ofstream(file) << "{\"earlier\":true}\n";
    Analytics::levelStart(1);
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"earlier\":true}");
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsStillWritten) {
    Analytics::customEvent("name", {{"player", std::string("bad \xff byte")}});
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    // The byte 0xFF never occurs in UTF-8. It comes back as U+FFFD, whose UTF-8 form is EF BF BD,
    // and the text around it is kept.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["player"], "bad \xEF\xBF\xBD byte");
}

TEST_F(AnalyticsTest, WriteErrorIsLoggedOnceAndTheGameGoesOn) {
    const std::string unwritable = dir.file("no-such-folder/analytics.jsonl");
    Analytics::setOutputFile(unwritable);
    Analytics::levelStart(1);
    Analytics::levelFail(1);

    EXPECT_EQ(seen.size(), 2u) << "events still reach the listeners";
    const auto errors = log.at(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << log.all();
    EXPECT_NE(errors[0].find(unwritable), std::string::npos) << errors[0];

    // A new output file ends the failed state. One line is expected, not three: the two events
    // that could not be written are not made up for later.
    Analytics::setOutputFile(file);
    Analytics::levelComplete(1);
    EXPECT_EQ(readLines(file).size(), 1u);
}

TEST_F(AnalyticsTest, EventWithoutANameIsRefused) {
    Analytics::customEvent("", {{"x", 1}});
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(log.at(LogLevel::Error).size(), 1u);
}

TEST(AnalyticsDefaultFileTest, GoesToTheUserDataFolder) {
    // A fresh process, so that the output file was never set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TempDir dir;
    // The child judges its own file and passes the verdict back as its exit code, 0 for exactly
    // one line.
    EXPECT_EXIT(
        {
            Paths::setUserDataDir(dir.path().string());
            Analytics::levelStart(4);
            std::exit(readLines(dir.file("analytics.jsonl")).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace sl
