// Screenshots of levels in play: the autopilot drives each named level in a window
// for part of its course, then the frame is written as OUTDIR/level-N.png.
// Usage (with $DISPLAY set): level_shots OUTDIR LEVEL...
#include <cstdio>
#include <string>

#include "Autopilot.h"
#include "LevelSession.h"

namespace {

// How far into its course a level is shown: far enough that the start is behind.
constexpr double kShareOfCourse = 0.35;

bool shoot(const std::vector<CentreLine>& lines, int level, const std::string& outDir) {
    if (level < 1 || level > int(lines.size())) {
        std::fprintf(stderr, "level_shots: no level %d (there are %zu)\n", level, lines.size());
        return false;
    }
    const CentreLine& line = lines[size_t(level - 1)];
    ConsoleSession game({}, ConsoleSession::Display::Window);
    loadLevel(game, level);
    // Past the fly-through and the first-level notice, as a player would be.
    if (game.ok("get buttons").find("/Canvas/SkipButton") != std::string::npos) game.ok("press /Canvas/SkipButton");
    game.ok("frames 5");
    if (game.ok("get active /Canvas/DemoPanel") == "ok true") game.send("press /Canvas/DemoPanel/Close");
    Autopilot(game, line).driveToFinish(kShareOfCourse * advisedSeconds(line));
    const std::string file = outDir + "/level-" + std::to_string(level) + ".png";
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: level_shots OUTDIR LEVEL...\n");
        return 2;
    }
    const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    bool allWritten = true;
    for (int i = 2; i < argc; ++i) allWritten = shoot(lines, std::atoi(argv[i]), argv[1]) && allWritten;
    return allWritten ? 0 : 1;
}
