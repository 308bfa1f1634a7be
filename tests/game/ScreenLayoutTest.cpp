// Every screen of the game at every screen shape a phone or tablet has: each shown
// UI element lies inside the game's area of the window, no two buttons a player can
// reach overlap, and each of them is a touch target of at least 48 reference pixels
// (48 px at 1280x720, scaled with the screen). An upright window shows the game in a
// centred landscape band. A panel that is up hides or blocks the screen beneath it:
// nothing outside the top panel is drawn above its backing, nothing a player reads or
// presses shows through a backing that lets the picture through, and none is left
// half under it, cut off at its edge. Headless
// sessions, laid out at the size given by --size.
#include <set>
#include <sstream>

#include "LevelSession.h"

namespace {

struct Shape {
    int width, height;
};

std::string nameOf(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
void PrintTo(const Shape& s, std::ostream* os) { *os << nameOf(s); }

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.x << " " << b.y << " " << b.w << " " << b.h;
}

bool overlap(const Box& a, const Box& b) {
    constexpr double touching = 0.01;  // shared edges are fine
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > touching &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > touching;
}

bool inside(const Box& inner, const Box& outer) {
    constexpr double slack = 0.01;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.right() <= outer.right() + slack &&
           inner.bottom() <= outer.bottom() + slack;
}

// A screen: the console lines that bring it up from the one before, and those that
// leave it again for the next.
struct Screen {
    const char* name;
    std::vector<std::string> enter;
    std::vector<std::string> leave;
};

const std::string kFailZone = "enter /Levels/Level2/FailZones/FailZone1";

const std::vector<Screen>& menuScreens() {
    static const std::vector<Screen> screens = {
        {"main menu", {"set scene Main", "frames 60"}, {}},
        {"quit prompt", {"press /Canvas/TopBar/MainBack", "frames 30"}, {"press /Canvas/QuitPanel/Frame/No", "frames 30"}},
        {"showroom", {"press /Canvas/MainPanel/PlayBtn", "frames 30"}, {}},
        {"level map", {"press /Canvas/CarPanel/SelectBtn", "wait 2.5"},
         {"press /Canvas/LevelPanel/LevelBack", "frames 30", "press /Canvas/TopBar/CarBack", "frames 30"}},
        {"settings", {"press /Canvas/MainPanel/SettingsBtn", "frames 30"}, {}},
        {"settings, tilt calibrated", {"press /Canvas/ControlPanel/Frame/Tilt",
                                       "press /Canvas/ControlPanel/Frame/TiltCalibrate", "frames 30"},
         {"press /Canvas/ControlPanel/Frame/Buttons", "press /Canvas/TopBar/SettingBack", "frames 30"}},
        {"store panel", {"press /Canvas/TopBar/StoreBtn", "frames 30"}, {"press /Canvas/StorePanel/StoreBack"}},
        // Opened as a promo pops up: the first comes 1 s after the rotation starts and
        // grows in over 0.3 s, past its full size.
        {"store panel over a promo popping up",
         {"set active /Canvas/MainPanel/InHouseAds false", "set active /Canvas/MainPanel/InHouseAds true", "wait 1.1",
          "press /Canvas/TopBar/StoreBtn", "frames 3"},
         {"press /Canvas/StorePanel/StoreBack"}},
        {"rate prompt", {"press /Canvas/MainPanel/RateMain", "wait 0.5"}, {}},
        {"rate prompt, a star picked", {"press /Canvas/RatePanel/Frame/Star3", "frames 5"},
         {"call Main.closeRatePanel", "frames 30"}},
    };
    return screens;
}

const std::vector<Screen>& levelScreens() {
    static const std::vector<Screen> screens = {
        {"level 1 fly-through", {"set store OpenedLevel 1", "set scene GamePlay", "frames 30"}, {}},
        {"level 1 notice and hints", {"press /Canvas/SkipButton", "wait 4"}, {}},
        {"level 1 HUD", {"press /Canvas/DemoPanel/Close", "frames 30"}, {}},
        {"controls panel", {"press /Canvas/GamePlayBtn", "frames 30"}, {"press /Canvas/ControlPanel/Close", "frames 30"}},
        {"level 1 win panel", {"enter /Levels/Level1/Finish", "wait 2"}, {}},
        {"level start", {"set store OpenedLevel 2", "set scene GamePlay", "frames 1"}, {}},
        {"level HUD, buttons", {"frames 100"}, {}},
        {"pause panel", {"press /Canvas/DrivingOverlay/Pause", "frames 30"}, {}},
        {"controls panel over the pause panel", {"press /Canvas/PausePanel/Controls", "wait 0.5"}, {}},
        {"controls panel over the pause panel, tilt calibrated",
         {"press /Canvas/ControlPanel/Tilt", "press /Canvas/ControlPanel/TiltCalibrate", "frames 30"},
         {"press /Canvas/ControlPanel/Buttons", "press /Canvas/ControlPanel/Close", "frames 30",
          "press /Canvas/PausePanel/Resume", "frames 30"}},
        {"respawn panel", {kFailZone, kFailZone, kFailZone, "frames 30"}, {}},
        {"fail panel", {"frames 400"}, {}},
        {"win panel", {"set scene GamePlay", "frames 100", "enter /Levels/Level2/Finish", "wait 2"}, {}},
        {"level 1 hints, wheel", {"set steering wheel", "set store OpenedLevel 1", "set scene GamePlay", "frames 30",
                                  "press /Canvas/SkipButton", "wait 4"}, {}},
        {"level HUD, wheel", {"set store OpenedLevel 2", "set scene GamePlay", "frames 100"}, {}},
        {"every level finished", {"call GamePlay.showWinRatePanel", "frames 30"}, {}},
    };
    return screens;
}

class ScreenLayout : public ::testing::TestWithParam<Shape> {
protected:
    ScreenLayout() : game({"--size", nameOf(GetParam())}) {}

    void visit(const std::vector<Screen>& screens) {
        for (const Screen& s : screens) {
            for (const std::string& line : s.enter) run(line, s.name);
            check(s.name);
            for (const std::string& line : s.leave) run(line, s.name);
        }
    }

    // A press must be taken by what it names: the control is there to be pressed.
    void run(const std::string& line, const char* screen) {
        const std::string reply = game.ok(line);
        if (line.rfind("press ", 0) == 0) {
            EXPECT_EQ(reply, "ok " + line.substr(6)) << screen;
        }
    }

    std::optional<Box> shownRect(const std::string& path) {
        const ConsoleReply r = game.send("get ui-rect " + path);
        if (r.final.rfind("ok ", 0) != 0) return std::nullopt;
        const auto n = numbersOf(r.final);
        if (n.size() != 4) return std::nullopt;
        return Box{n[0], n[1], n[2], n[3]};
    }

    // Every shown element at or below `path`. A panel hides what its backing covers the
    // centre of, each element on its own: below a hidden container, a child reaching out
    // past the backing's edge is still drawn. Below an inactive one nothing is.
    void collectShown(const std::string& path, std::vector<std::pair<std::string, Box>>& out) {
        const auto box = shownRect(path);
        if (box)
            out.emplace_back(path, *box);
        else if (game.ok("get active " + path) != "ok true")
            return;
        const int children = int(numberOf(game.ok("get children " + path)));
        for (int k = 0; k < children; ++k)
            collectShown(game.ok("get child " + path + " " + std::to_string(k)).substr(3), out);
    }

    // The canvas's area, checked against the window: all of a landscape window, a
    // centred 16:9 band across an upright one.
    Box gameArea(const char* screen) {
        const Shape shape = GetParam();
        const auto area = shownRect("/Canvas");
        if (!area) {
            ADD_FAILURE() << screen << ": no canvas";
            return {};
        }
        if (shape.width >= shape.height) {
            EXPECT_TRUE(inside(*area, {0, 0, double(shape.width), double(shape.height)}) &&
                        inside({0, 0, double(shape.width), double(shape.height)}, *area))
                << screen << ": the canvas is " << *area;
        } else {
            EXPECT_EQ(area->x, 0) << screen;
            EXPECT_EQ(area->w, shape.width) << screen;
            EXPECT_NEAR(area->w / area->h, 16.0 / 9.0, 0.01) << screen << ": " << *area;
            EXPECT_NEAR(area->y, (shape.height - area->h) / 2, 1) << screen << ": centred";
        }
        return *area;
    }

    // A panel's backing: a screen of the canvas, coloured, over most of the game's area.
    static bool coversScreen(const std::string& path, const Box& box, const Box& area) {
        return path.find('/', std::string("/Canvas/").size()) == std::string::npos && box.w * box.h >= 0.8 * area.w * area.h;
    }

    double alphaOf(const std::string& path) {
        const ConsoleReply r = game.send("get color " + path);
        if (r.final.rfind("ok ", 0) != 0) return 0;
        const auto n = numbersOf(r.final);
        return n.size() == 4 ? n[3] : 0;
    }

    // What a player reads or presses: a text with words in it, or a button.
    bool isControl(const std::string& path, const std::set<std::string>& buttons) {
        if (buttons.count(path)) return true;
        const ConsoleReply r = game.send("get text " + path);
        return r.final.rfind("ok ", 0) == 0 && r.final != "ok \"\"" && alphaOf(path) > 0.05;
    }

    // The shown elements are in drawing order: the last backing over the screen is the
    // top panel's.
    void checkNothingShowsThroughTheTopPanel(const char* screen, const Box& area,
                                             const std::vector<std::pair<std::string, Box>>& shown,
                                             const std::set<std::string>& buttons) {
        size_t top = shown.size();
        for (size_t i = 1; i < shown.size(); ++i)
            if (coversScreen(shown[i].first, shown[i].second, area) && alphaOf(shown[i].first) > 0.3) top = i;
        if (top == shown.size()) return;
        const std::string& panel = shown[top].first;
        const Box& backing = shown[top].second;
        const bool seeThrough = alphaOf(panel) < 0.99;
        const auto within = [&](const std::string& path) { return path.rfind(panel + "/", 0) == 0; };
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [path, box] = shown[i];
            if (i == top || within(path) || panel.rfind(path + "/", 0) == 0 || !overlap(box, backing)) continue;
            if (!isControl(path, buttons)) continue;
            if (i > top)
                ADD_FAILURE() << screen << ": " << path << " (" << box << ") is drawn over the top panel " << panel;
            else if (seeThrough)
                ADD_FAILURE() << screen << ": " << path << " (" << box << ") shows through the top panel " << panel
                              << " (alpha " << alphaOf(panel) << ")";
            else if (!inside(box, backing))
                // Left shown beneath an opaque backing that covers part of it: the panel
                // cuts it off at its edge.
                ADD_FAILURE() << screen << ": " << path << " (" << box << ") is clipped by the top panel " << panel
                              << " (" << backing << ")";
        }
    }

    void check(const char* screen) {
        const Box area = gameArea(screen);
        // Pixels per reference pixel: the whole 1280x720 reference shows in the area.
        const double scale = std::min(area.w / 1280, area.h / 720);

        std::vector<std::pair<std::string, Box>> shown;
        collectShown("/Canvas", shown);
        ASSERT_GT(shown.size(), 1u) << screen;
        for (const auto& [path, box] : shown)
            EXPECT_TRUE(inside(box, area)) << screen << ": " << path << " at " << box << " leaves " << area;

        std::vector<std::pair<std::string, Box>> buttons;
        std::istringstream words(game.ok("get buttons").substr(2));
        for (std::string path; words >> path;) {
            const auto box = shownRect(path);
            ASSERT_TRUE(box) << screen << ": " << path;
            buttons.emplace_back(path, *box);
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            const auto& [path, box] = buttons[i];
            EXPECT_GE(std::min(box.w, box.h), 48 * scale - 0.01) << screen << ": " << path << " is " << box;
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlap(box, buttons[j].second))
                    << screen << ": " << path << " (" << box << ") and " << buttons[j].first << " ("
                    << buttons[j].second << ")";
        }
        std::set<std::string> reachable;
        for (const auto& [path, box] : buttons) reachable.insert(path);
        checkNothingShowsThroughTheTopPanel(screen, area, shown, reachable);
    }

    ConsoleSession game;
};

TEST_P(ScreenLayout, MenuScreensFitAndKeepTheirButtonsApart) { visit(menuScreens()); }

TEST_P(ScreenLayout, LevelScreensFitAndKeepTheirButtonsApart) {
    game.ok("set scene Main");  // the menu brings up the ad service and the level count
    game.ok("frames 1");
    visit(levelScreens());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Values(Shape{1024, 768}, Shape{2048, 1536}, Shape{1280, 720}, Shape{1920, 1080},
                                           Shape{2340, 1080}, Shape{2400, 1080}, Shape{800, 480},
                                           Shape{1080, 2400}, Shape{768, 1024}),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
