/*
 * Matches worker threads to cores by the number in their names, then pins them through the
 * scheduler. plan() works only on the lists it is given, while spread() fills those lists from
 * /proc and the affinity mask and applies the result. Only threads listed at the time of the call
 * are considered.
 */
#include "render/RasterThreadPlacement.h"

#include <charconv>
#include <string_view>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#include <sched.h>

#include <fstream>
#endif

namespace sl {

namespace {

// The whole text as a number from 0, or -1.
int wholeNumber(std::string_view text) {
    int n = -1;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, n);
    // from_chars stops at the first character that is no digit, so "3x" fails the end check; it
    // accepts a minus sign, so "-3" needs the range check.
    return error == std::errc() && at == end && n >= 0 ? n : -1;
}

// N of "<prefix>N", or -1.
int workerNumber(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    return wholeNumber(std::string_view(name).substr(prefix.size()));
}

}  // namespace

std::vector<RasterThreadPlacement::Placement> RasterThreadPlacement::plan(const std::vector<Thread>& threads,
                                                                          const std::vector<int>& allowedCores,
                                                                          const std::string& prefix) {
    std::vector<Placement> placements;
    // An empty list must stop here, as the modulo below would divide by zero.
    if (allowedCores.empty() || allowedCores.size() > mostCores) return placements;
    // With cores {2, 5} allowed, workers 0, 1 and 2 go to cores 2, 5 and 2.
    for (const Thread& t : threads)
        if (const int n = workerNumber(t.name, prefix); n >= 0)
            placements.push_back({t.id, allowedCores[size_t(n) % allowedCores.size()]});
    return placements;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

namespace {

std::vector<RasterThreadPlacement::Thread> ownThreads() {
    std::vector<RasterThreadPlacement::Thread> threads;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return threads;
    while (const dirent* entry = readdir(dir)) {
        const std::string idText = entry->d_name;
        const int id = wholeNumber(idText);
        if (id < 0) continue;  // "." and ".."
        // A thread that ended since it was listed yields an empty name, which plan() passes over.
        std::ifstream comm("/proc/self/task/" + idText + "/comm");
        std::string name;
        std::getline(comm, name);
        threads.push_back({id, name});
    }
    closedir(dir);
    return threads;
}

std::vector<int> allowedCores() {
    std::vector<int> cores;
    cpu_set_t set;
    CPU_ZERO(&set);
    // On failure the empty list makes plan() place nothing.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
}

}  // namespace

size_t RasterThreadPlacement::spread() {
    size_t placed = 0;
    for (const Placement& p : plan(ownThreads(), allowedCores())) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(p.core, &one);
        // A thread that cannot be pinned is left uncounted, and the rest still get their turn.
        if (sched_setaffinity(p.thread, sizeof one, &one) == 0) ++placed;
    }
    return placed;
}

#else

size_t RasterThreadPlacement::spread() { return 0; }

#endif

}  // namespace sl
