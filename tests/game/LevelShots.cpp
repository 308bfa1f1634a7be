// Screenshots of levels in play: the autopilot drives each named level in a window
// for part of its course, then the frame is written as OUTDIR/level-N.png. With
// --finish it drives the level to its finish instead and shoots the celebration as the
// finish camera cuts in, as OUTDIR/finish.png.
// Usage (with $DISPLAY set): level_shots OUTDIR LEVEL... | level_shots OUTDIR --finish LEVEL
#include <cstdio>
#include <string>

#include "Autopilot.h"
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

bool shoot(const std::vector<CentreLine>& lines, int level, const std::string& outDir, bool atFinish) {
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
    else
        Autopilot(game, line).driveToFinish(kShareOfCourse * advisedSeconds(line));
    const std::string file = outDir + (atFinish ? "/finish.png" : "/level-" + std::to_string(level) + ".png");
    const ConsoleReply reply = game.send("screenshot " + file);
    if (reply.final.rfind("ok", 0) != 0) {
        std::fprintf(stderr, "level_shots: level %d: %s\n", level, reply.final.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool atFinish = argc > 2 && std::string(argv[2]) == "--finish";
    if (argc < 3 || (atFinish && argc != 4)) {
        std::fprintf(stderr, "usage: level_shots OUTDIR LEVEL... | level_shots OUTDIR --finish LEVEL\n");
        return 2;
    }
    const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    bool allWritten = true;
    for (int i = atFinish ? 3 : 2; i < argc; ++i) allWritten = shoot(lines, std::atoi(argv[i]), argv[1], atFinish) && allWritten;
    return allWritten ? 0 : 1;
}
