#pragma once
// Resident memory of a process, read from /proc (Linux).
#include <string>
#include <sys/types.h>

class ProcessMemory {
public:
    // VmRSS in KiB; -1 when the process is gone or the line is missing.
    static long residentKib(pid_t pid);
    // The VmRSS line of a /proc/PID/status text, in KiB; -1 without one.
    static long residentKibIn(const std::string& statusText);
};
