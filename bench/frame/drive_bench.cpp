// One timed drive of the real game: the autopilot drives a level through the console
// while the game times its own frames, and the figures go to a JSON file. Only frames
// in which the car is driving are measured: the intro, the first-level notice and a
// moment for the shaders to build run before the record starts, and the measured
// stretch ends before the finish.
//
// Usage (with $DISPLAY set for a window):
//   drive_bench --out FILE [--headless | --size WxH] [--level N] [--seconds S | --to-finish]
//               [--cpus LIST] [--assets DIR] [--command LINE]...
// Without --level the level whose advised driving time is nearest the mean of all
// levels is driven. --cpus pins the game (all its threads, from its start) to those
// cores, as `taskset -c LIST` would, and this process then keeps off them. Each --command
// is a console line sent once the car is the player's, before the record starts (to
// measure the level with a change). Figures are printed on a loaded machine as well:
// they are only worth reading on an idle one.
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "LevelSession.h"

namespace {

struct Options {
    std::string out, size = "1280x720", cpus, assets;
    std::vector<std::string> commands;  // sent once the car is the player's, before the record
    bool headless = false, toFinish = false;
    int level = 0;
    double seconds = 8;
};

// A failed command ends the run: a benchmark of a game that did something else is worse than none.
std::string must(ConsoleSession& game, const std::string& line) {
    const ConsoleReply reply = game.send(line);
    if (reply.final.rfind("ok", 0) != 0) throw std::runtime_error("'" + line + "' answered: " + reply.final);
    return reply.final.size() > 3 ? reply.final.substr(3) : "";
}

bool isTrue(ConsoleSession& game, const std::string& line) { return must(game, line) == "true"; }

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        if (a == "--out") o.out = value();
        else if (a == "--headless") o.headless = true;
        else if (a == "--size") o.size = value();
        else if (a == "--level") o.level = std::stoi(value());
        else if (a == "--seconds") o.seconds = std::stod(value());
        else if (a == "--to-finish") o.toFinish = true;
        else if (a == "--cpus") o.cpus = value();
        else if (a == "--assets") o.assets = value();
        else if (a == "--command") o.commands.push_back(value());
        else throw std::runtime_error("unknown argument " + a);
    }
    if (o.out.empty()) throw std::runtime_error("--out FILE is needed");
    if (o.seconds <= 0) throw std::runtime_error("--seconds must be above 0");
    return o;
}

cpu_set_t cpusOf(const std::string& list) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::istringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        const auto dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int c = first; c <= last; ++c) CPU_SET(c, &set);
    }
    if (CPU_COUNT(&set) == 0) throw std::runtime_error("--cpus names no core");
    return set;
}

int averageLevel(const std::vector<CentreLine>& lines) {
    double mean = 0;
    for (const auto& l : lines) mean += advisedSeconds(l) / double(lines.size());
    size_t best = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (std::abs(advisedSeconds(lines[i]) - mean) < std::abs(advisedSeconds(lines[best]) - mean)) best = i;
    return int(best) + 1;
}

// /proc readings of the game's process.
double statusMb(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string row; std::getline(in, row);)
        if (row.rfind(key + ":", 0) == 0) return std::stod(row.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// Resident pages of the mapped files whose path holds `part` (a driver's library).
double libraryMb(pid_t pid, const std::string& part) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    double kb = 0;
    bool counting = false;
    for (std::string row; std::getline(in, row);) {
        std::istringstream fields(row);
        std::string first;
        fields >> first;
        if (!first.empty() && first.back() != ':')
            counting = row.find(part) != std::string::npos;  // a mapping's line, its file last
        else if (counting && first == "Rss:") {
            double v = 0;
            fields >> v;
            kb += v;
        }
    }
    return kb / 1024.0;
}

// User and system time of all the game's threads so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(text.substr(text.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string w; rest >> w;) f.push_back(w);
    return (std::stod(f.at(11)) + std::stod(f.at(12))) / double(sysconf(_SC_CLK_TCK));
}

// Past the intro and the first-level notice, as a player would be, until the driving
// overlay shows: from then on the player has the car.
void getDriving(ConsoleSession& game) {
    for (int frame = 0; frame < 60 * 60; frame += 5) {
        if (isTrue(game, "get active /Canvas/DemoPanel"))
            must(game, "press /Canvas/DemoPanel/Close");
        else if (isTrue(game, "get active /Canvas/DrivingOverlay"))
            return;
        else if (must(game, "get buttons").find("/Canvas/SkipButton") != std::string::npos)
            must(game, "press /Canvas/SkipButton");
        must(game, "frames 5");
    }
    throw std::runtime_error("the driving overlay did not show within a minute");
}

// The first extra car of a scene from make_bench_scenes.py, "" when the level has none.
std::string trafficPosition(ConsoleSession& game) {
    const ConsoleReply reply = game.send("get position /Traffic/Car0");
    return reply.final.rfind("ok ", 0) == 0 ? reply.final : "";
}

double metresBetween(const std::string& a, const std::string& b) {
    const std::vector<double> p = numbersOf(a), q = numbersOf(b);
    if (p.size() != 3 || q.size() != 3) throw std::runtime_error("not a position: " + a + " / " + b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

nlohmann::json drive(const Options& o) {
    const std::vector<CentreLine> lines = loadCentreLines(STUNTLINE_CENTRE_LINES);
    const int level = o.level > 0 ? o.level : averageLevel(lines);
    if (level > int(lines.size())) throw std::runtime_error("there is no level " + std::to_string(level));
    const CentreLine& line = lines[size_t(level - 1)];

    std::vector<std::string> args = {"--size", o.size};
    if (!o.assets.empty()) args.insert(args.end(), {"--assets", o.assets});
    // The game inherits the pinning from its start; this process goes back to every core.
    cpu_set_t own;
    sched_getaffinity(0, sizeof own, &own);
    if (!o.cpus.empty()) {
        const cpu_set_t pinned = cpusOf(o.cpus);
        if (sched_setaffinity(0, sizeof pinned, &pinned) != 0) throw std::runtime_error("cannot pin to " + o.cpus);
    }
    const double launched = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    ConsoleSession game(args, o.headless ? ConsoleSession::Display::Headless : ConsoleSession::Display::WindowAsPlayed);
    // The driver is the benchmark, not the game: where there are cores to spare it keeps
    // off the pinned ones, so that those are the game's alone.
    if (!o.cpus.empty()) {
        const cpu_set_t pinned = cpusOf(o.cpus);
        cpu_set_t rest;
        CPU_XOR(&rest, &own, &pinned);
        CPU_AND(&rest, &rest, &own);
        if (CPU_COUNT(&rest) > 0) own = rest;
    }
    sched_setaffinity(0, sizeof own, &own);

    nlohmann::json r{{"level", level}, {"advised-seconds", advisedSeconds(line)}, {"size", o.size},
                     {"mode", o.headless ? "headless" : "window"}, {"cpus", o.cpus.empty() ? "all" : o.cpus}};
    must(game, "frames 1");
    if (!o.headless) {
        const auto info = nlohmann::json::parse(must(game, "get renderer-info"));
        r["renderer"] = info["renderer"];
        r["gl-version"] = info["version"];
        if (info["first-present-s"].is_number()) r["first-picture-s"] = info["first-present-s"].get<double>() - launched;
    }
    loadLevel(game, level);
    getDriving(game);
    for (const std::string& line : o.commands) must(game, line);
    must(game, "frames 30");  // shaders built for the view, the car settled under the overlay
    r["timer-at-start"] = std::stod(must(game, "get level-timer"));
    must(game, "get frames-run");
    if (!o.headless) {
        must(game, "get frame-samples");
        must(game, "get draw-counts");
    }
    const double cpuBefore = cpuSeconds(game.pid());

    const std::string trafficBefore = trafficPosition(game);

    Autopilot driver(game, line);
    if (!o.headless) driver.inRealTime();
    const auto driveStart = std::chrono::steady_clock::now();
    const DriveResult result = driver.driveToFinish(o.toFinish ? 1.5 * advisedSeconds(line) + 15 : o.seconds);
    r["drive-wall-seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - driveStart).count();

    const double cpu = cpuSeconds(game.pid()) - cpuBefore;
    const auto run = nlohmann::json::parse(must(game, "get frames-run"));
    r["frames-run"] = run;
    r["cpu-ms-per-frame"] = run["frames"].get<double>() > 0 ? cpu * 1000 / run["frames"].get<double>() : 0;
    if (!o.headless) {
        r["samples"] = nlohmann::json::parse(must(game, "get frame-samples"));
        r["render-scale"] = std::stod(must(game, "get render-scale"));
        r["draw-counts"] = nlohmann::json::parse(must(game, "get draw-counts"));
    }
    r["won"] = result.won;
    r["fell-at"] = result.fellAt;
    // Still driving at the end: no win panel and the chase camera on the car.
    r["driving-at-end"] = !isTrue(game, "get active /Canvas/WinPanel") && must(game, "get chase /MainCam").ends_with(" on");
    r["level-timer"] = std::stod(must(game, "get level-timer"));
    r["position"] = must(game, "get position /Vehicles/Car0");
    if (!trafficBefore.empty()) r["traffic-moved-m"] = metresBetween(trafficBefore, trafficPosition(game));
    r["peak-memory-mb"] = statusMb(game.pid(), "VmHWM");
    r["llvm-memory-mb"] = libraryMb(game.pid(), "libLLVM");
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        const nlohmann::json r = drive(o);
        std::ofstream out(o.out);
        out << r.dump(1) << "\n";
        if (!out) throw std::runtime_error("cannot write " + o.out);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drive_bench: %s\n", e.what());
        return 1;
    }
}
