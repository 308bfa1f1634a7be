#include "ProcessMemory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

long ProcessMemory::residentKibIn(const std::string& statusText) {
    std::istringstream in(statusText);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kib = -1;
        std::string unit;
        if (fields >> kib >> unit && unit == "kB") return kib;
        return -1;
    }
    return -1;
}

long ProcessMemory::residentKib(pid_t pid) {
    return residentKibIn(readAll("/proc/" + std::to_string(pid) + "/status"));
}

// /proc/PID/stat is "pid (comm) state ppid ...": comm may hold spaces and parentheses,
// so the fields after it are read from the last ')'.
pid_t ProcessMemory::childNamed(const std::string& name) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readAll(entry.path().string() + "/stat");
        const auto open = stat.find('('), close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = -1;
        if (!(rest >> state >> parent) || parent != getpid()) continue;
        if (stat.substr(open + 1, close - open - 1) == name) return pid_t(std::stol(pid));
    }
    return -1;
}
