/*
 * Reads the whole status file into a string and scans it line by line for the resident size; a
 * failed read, an absent line or an unexpected unit each end as -1.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path) {
    // If the file cannot be opened, nothing is copied and the result is an empty string.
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
