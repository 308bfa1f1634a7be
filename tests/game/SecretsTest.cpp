// Secret settings (the ad SDK's application key, and any setting named as a key,
// token, secret or password) never reach the debug log, the console or the files
// the game writes, even when the ad SDK is set up and reports back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "LevelSession.h"
#include "MenuSession.h"

namespace {

namespace fs = std::filesystem;

// Three steps up from this source file: tests/game, then tests, then the project root that holds
// Assets.
const fs::path kAssets = fs::path(__FILE__).parent_path().parent_path().parent_path() / "Assets";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name is taken by value because it is lowercased in place. The match is on any part of it, so
// "AppKey" counts, and so does a harmless word such as "monkey". The `unsigned char` parameter
// matters: `tolower` is undefined for negative values other than EOF.
bool namesASecret(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : {"key", "token", "secret", "password"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// The values of the secret settings the game is started with.
std::vector<std::string> secretSettings() {
    const auto settings = nlohmann::json::parse(readBytes(kAssets / "Settings" / "settings.json"));
    std::vector<std::string> secrets;
    // Empty values are left out because searching for an empty string succeeds at position 0 of
    // any text, which would fail every later check. The type is tested first, since
    // `get<std::string>` throws on other types.
    for (const auto& [name, value] : settings.items())
        if (namesASecret(name) && value.is_string() && !value.get<std::string>().empty())
            secrets.push_back(value.get<std::string>());
    return secrets;
}

TEST(Secrets, NoSecretSettingShowsInTheLogTheConsoleOrTheGamesFiles) {
    const std::vector<std::string> secrets = secretSettings();
    // With no secrets the loops at the end would check nothing and pass.
    ASSERT_FALSE(secrets.empty()) << "the ad SDK's application key is a secret setting";
    std::vector<std::string> transcript;
    std::vector<std::pair<std::string, std::string>> files;  // path, bytes
    {
        ConsoleSession game({"--assets", kAssets.string()});
        ASSERT_TRUE(menu::reachScene(game, "Main"));
        game.ok("ad init-complete");
        game.ok("ad impression unity rewarded_video Main_Reward 0.0125");
        game.ok("call Main.reward100Coins");
        for (const char* event : {"opened", "rewarded", "closed", "show-failed", "unavailable"})
            game.ok(std::string("ad ") + event);
        loadLevel(game, 2);
        game.ok("frames 120");
        game.ok("call GamePlay.pause");
        // The game is ended before its files are read, so anything it writes on the way out is
        // searched as well.
        EXPECT_EQ(game.finish(), 0);
        transcript = game.allEvents();
        for (const auto& entry : fs::recursive_directory_iterator(game.dataDir()))
            if (entry.is_regular_file()) files.emplace_back(entry.path().string(), readBytes(entry.path()));
    }
    // These two flags guard against an empty success: they show that the ad setup and the
    // analytics write really happened, so there was output in which a secret could have appeared.
    bool sawInit = false;
    for (const std::string& line : transcript) sawInit |= line.rfind("event ads init ", 0) == 0;
    EXPECT_TRUE(sawInit) << "the ad SDK was set up";
    bool sawAnalytics = false;
    for (const auto& [path, bytes] : files) sawAnalytics |= bytes.find("level_start") != std::string::npos;
    EXPECT_TRUE(sawAnalytics) << "the analytics file was written";

    for (const std::string& secret : secrets) {
        for (const std::string& line : transcript) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& [path, bytes] : files) EXPECT_EQ(bytes.find(secret), std::string::npos) << path;
    }
}

}  // namespace
