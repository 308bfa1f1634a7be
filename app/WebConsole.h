#pragma once
// The automation console (docs/automation.md) for scripts on the game's page, such
// as the browser test: Module.stuntlineConsole("get scene") runs one line between two
// frames and returns what it printed ("ok \"Main\"\n"). It is made on the first line,
// so a player's page never has one. Browser builds only.
class GameApp;

class WebConsole {
public:
    // Lets the page reach the console of this game, which must outlive the page.
    static void offer(GameApp& app);
};
