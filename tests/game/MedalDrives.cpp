// Not a test: the drives the medal targets are set from. Every level is driven by the
// autopilot with the default car, once at the speeds the course advises and then at
// faster paces (nearer the limit of grip), the fastest pace that finishes without a
// fall counting. The times on the level timer go to the file tools/make_gameplay_scene.py
// reads. Usage: medal_drives OUT.json  (scripts/medal-drives.sh runs it)
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "Autopilot.h"
#include "LevelSession.h"

namespace {

// Tried fastest first; the advised drive is pace 1.
constexpr double kPaces[] = {1.6, 1.5, 1.4, 1.3, 1.2, 1.1};

struct Drive {
    bool clean = false;
    double seconds = 0;
};

Drive drive(const CentreLine& line, int level, double pace) {
    ConsoleSession game;
    loadLevel(game, level);
    Autopilot driver(game, line);
    driver.pace(pace);
    const DriveResult r = driver.driveToFinish(1.5 * advisedSeconds(line) + 15);
    return {r.won && r.fellAt.empty(), numberOf(game.ok("get level-timer"))};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: medal_drives OUT.json\n");
        return 2;
    }
    const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    nlohmann::json levels = nlohmann::json::array();
    bool allFinished = true;
    for (int level = 1; level <= int(lines.size()); ++level) {
        const CentreLine& line = lines[size_t(level - 1)];
        const Drive advised = drive(line, level, 1);
        Drive limit = advised;
        double limitPace = 1;
        for (double pace : kPaces) {
            const Drive d = drive(line, level, pace);
            if (d.clean && d.seconds < limit.seconds) {
                limit = d, limitPace = pace;
                break;
            }
        }
        allFinished = allFinished && advised.clean;
        std::printf("level %d: advised %.2f s%s, limit %.2f s at pace %.1f\n", level, advised.seconds,
                    advised.clean ? "" : " (fell or did not finish)", limit.seconds, limitPace);
        levels.push_back({{"advised", std::round(advised.seconds * 100) / 100},
                          {"limit", std::round(limit.seconds * 100) / 100},
                          {"pace", limitPace}});
    }
    std::ofstream out(argv[1]);
    out << nlohmann::json({{"comment", "Autopilot drives the medal targets come from: scripts/medal-drives.sh"},
                           {"levels", levels}})
               .dump(1)
        << "\n";
    return allFinished ? 0 : 1;
}
