#pragma once
// The real game at its menu, driven through the console: waiting for the menu,
// going into a level and back, and reading the menu's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConsoleSession.h"

namespace menu {

// Frames until the scene is `name`, then one more so that its start steps have run.
inline bool reachScene(ConsoleSession& game, const std::string& name, int frameLimit = 600) {
    for (int i = 0; i < frameLimit; ++i) {
        if (game.ok("get scene") == "ok \"" + name + "\"") {
            game.ok("frames 1");
            return true;
        }
        game.ok("frames 1");
    }
    return false;
}

inline std::string levelButton(int level) {
    return "/Canvas/LevelPanel/Frame/Page" + std::to_string((level - 1) / 10 + 1) + "/Level" + std::to_string(level);
}
inline std::string levelLock(int level) {
    return "/Canvas/LevelPanel/Frame/Page" + std::to_string((level - 1) / 10 + 1) + "/Lock" + std::to_string(level);
}
inline std::string page(int k) { return "/Canvas/LevelPanel/Frame/Page" + std::to_string(k + 1); }
inline std::string car(int i) { return "/Cars/Car" + std::to_string(i); }

// A fresh game, past the boot scene, at the menu's main screen.
class Menu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(reachScene(game, "Main")); }

    bool active(const std::string& object) { return game.ok("get active " + object) == "ok true"; }
    bool interactable(const std::string& object) { return game.ok("get interactable " + object) == "ok true"; }
    std::string text(const std::string& object) { return game.ok("get text " + object); }
    int storeInt(const std::string& key) { return std::stoi(game.ok("get store " + key).substr(3)); }

    // Presses a control and expects that it, and nothing over it, took the press.
    void press(const std::string& object) { EXPECT_EQ(game.ok("press " + object), "ok " + object); }

    void openShowroom() { press("/Canvas/MainPanel/PlayBtn"); }
    void openLevelMap() {
        openShowroom();
        press("/Canvas/CarPanel/SelectBtn");
    }
    // Level `level` through the map's loading wait, then back to the menu by its home button.
    void playLevelAndReturn(int level) {
        openLevelMap();
        press(levelButton(level));
        ASSERT_TRUE(reachScene(game, "GamePlay"));
        game.ok("call GamePlay.main");
        ASSERT_TRUE(reachScene(game, "Main"));
    }
    int activeCars() {
        int n = 0;
        for (int i = 0; i < 10; ++i) n += active(car(i));
        return n;
    }

    ConsoleSession game;
};

}  // namespace menu
