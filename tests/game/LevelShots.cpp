// Screenshots of levels in play: the autopilot drives each named level in a window
// for part of its course, then the frame is written as OUTDIR/level-N.png. With
// --finish it drives the level to its finish instead and shoots the celebration as the
// finish camera cuts in, as OUTDIR/finish.png. With --at it drives until the car is
// within 4 m of the place X Z and writes OUTDIR/NAME.png: a stunt piece as the car takes it.
// Each level picture is also a check: every HUD text must keep a contrast of 4.5:1
// against what borders its strokes (HudContrast); a text under it fails the run.
// Usage (with $DISPLAY set): level_shots OUTDIR LEVEL... | level_shots OUTDIR --finish LEVEL
//                            | level_shots OUTDIR --at X Z NAME LEVEL
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "Autopilot.h"
#include "HudContrast.h"
#include "LevelSession.h"

namespace {

// How far into its course a level is shown: far enough that the start is behind.
constexpr double kShareOfCourse = 0.35;

// Drives until the finish camera takes over (the chase camera turns off), then lets the
// celebration rise for a moment.
void driveOntoTheFinish(ConsoleSession& game, const CentreLine& line) {
    Autopilot driver(game, line);
    const double limit = 1.5 * advisedSeconds(line) + 15;
    for (double t = 0; t < limit && game.ok("get chase /MainCam").ends_with(" on"); t += 0.1) driver.driveToFinish(0.1);
    game.ok("frames 20");
}

// The driving overlay's texts, all white.
const char* const kHudTexts[] = {"/Canvas/DrivingOverlay/CoinCounter", "/Canvas/DrivingOverlay/Timer",
                                 "/Canvas/DrivingOverlay/Speed"};
constexpr float kHudColour[3] = {1, 1, 1};
constexpr double kLeastContrast = 4.5;

PixelBox uiRect(ConsoleSession& game, const std::string& path) {
    std::istringstream in(game.ok("get ui-rect " + path).substr(3));
    double x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    return {int(x), int(y), int(w + 0.5), int(h + 0.5)};
}

// The same frame drawn again without the HUD texts shows what lies behind them.
bool hudReads(ConsoleSession& game, int level, const std::string& picture) {
    const std::string behind = picture + ".behind.png";
    std::vector<std::pair<std::string, PixelBox>> texts;
    for (const char* path : kHudTexts)
        if (game.ok(std::string("get text ") + path) != "ok \"\"") texts.push_back({path, uiRect(game, path)});
    for (const auto& [path, box] : texts) game.ok("set active " + path + " false");
    const ConsoleReply reply = game.send("screenshot " + behind);
    for (const auto& [path, box] : texts) game.ok("set active " + path + " true");
    if (reply.final.rfind("ok", 0) != 0) {
        std::fprintf(stderr, "level_shots: level %d: %s\n", level, reply.final.c_str());
        return false;
    }
    const HudContrast measure(picture, behind);
    std::filesystem::remove(behind);
    if (!measure.error().empty()) {
        std::fprintf(stderr, "level_shots: level %d: %s\n", level, measure.error().c_str());
        return false;
    }
    bool reads = true;
    for (const auto& [path, box] : texts) {
        const double ratio = measure.ratio(box, kHudColour);
        std::fprintf(stderr, "level_shots: level %d: %s contrast %.2f:1\n", level, path.c_str(), ratio);
        if (ratio < kLeastContrast) {
            std::fprintf(stderr, "level_shots: level %d: %s reads at %.2f:1 over the level, under %.1f:1\n", level,
                         path.c_str(), ratio, kLeastContrast);
            reads = false;
        }
    }
    return reads;
}

struct Shot {
    bool atFinish = false;
    bool atPlace = false;
    double x = 0, z = 0;  // where the car is shot, with atPlace
    std::string name;     // the file's name without .png, or the level's
};

constexpr double kNearPlace = 4;

// Drives until the car is near the place (or the course's time is up).
void driveTo(ConsoleSession& game, const CentreLine& line, double x, double z) {
    Autopilot driver(game, line);
    const double limit = 1.5 * advisedSeconds(line) + 15;
    for (double t = 0; t < limit; t += 0.05) {
        const auto p = numbersOf(game.ok("get position /Vehicles/Car0"));
        if (p.size() == 3 && std::hypot(p[0] - x, p[2] - z) < kNearPlace) return;
        driver.driveToFinish(0.05);
    }
}

bool shoot(const std::vector<CentreLine>& lines, int level, const std::string& outDir, const Shot& shot) {
    const bool atFinish = shot.atFinish;
    if (level < 1 || level > int(lines.size())) {
        std::fprintf(stderr, "level_shots: no level %d (there are %zu)\n", level, lines.size());
        return false;
    }
    const CentreLine& line = lines[size_t(level - 1)];
    ConsoleSession game({}, ConsoleSession::Display::Window);
    loadLevel(game, level);
    // Past the fly-through and the first-level notice, as a player would be.
    if (game.ok("get buttons").find("/Canvas/SkipButton") != std::string::npos) {
        game.ok("press /Canvas/SkipButton");
        // The notice comes up once the skipped flight has landed and handed over.
        for (int frame = 0; frame < 600 && game.ok("get active /Canvas/DemoPanel") != "ok true"; frame += 10) game.ok("frames 10");
    }
    game.ok("frames 5");
    if (game.ok("get active /Canvas/DemoPanel") == "ok true") game.send("press /Canvas/DemoPanel/Close");
    if (atFinish)
        driveOntoTheFinish(game, line);
    else if (shot.atPlace)
        driveTo(game, line, shot.x, shot.z);
    else
        Autopilot(game, line).driveToFinish(kShareOfCourse * advisedSeconds(line));
    const std::string file = outDir + "/" +
                             (atFinish ? "finish" : !shot.name.empty() ? shot.name : "level-" + std::to_string(level)) + ".png";
    const ConsoleReply reply = game.send("screenshot " + file);
    if (reply.final.rfind("ok", 0) != 0) {
        std::fprintf(stderr, "level_shots: level %d: %s\n", level, reply.final.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return atFinish || shot.atPlace || hudReads(game, level, file);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[2] : "";
    Shot shot;
    shot.atFinish = mode == "--finish";
    const bool at = mode == "--at";
    if (argc < 3 || (shot.atFinish && argc != 4) || (at && argc != 7)) {
        std::fprintf(stderr, "usage: level_shots OUTDIR LEVEL... | level_shots OUTDIR --finish LEVEL"
                             " | level_shots OUTDIR --at X Z NAME LEVEL\n");
        return 2;
    }
    if (at) shot.atPlace = true, shot.x = std::atof(argv[3]), shot.z = std::atof(argv[4]), shot.name = argv[5];
    const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    bool allWritten = true;
    for (int i = shot.atFinish ? 3 : at ? 6 : 2; i < argc; ++i)
        allWritten = shoot(lines, std::atoi(argv[i]), argv[1], shot) && allWritten;
    return allWritten ? 0 : 1;
}
