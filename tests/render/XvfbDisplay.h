#pragma once
// A private X server for the window tests: Xvfb on a display number it chooses itself,
// started with an argument list and stopped by its process id. DISPLAY points at it
// while it lives.
#include <sys/types.h>

#include <string>

namespace sl::test {

class XvfbDisplay {
public:
    static bool installed();
    XvfbDisplay();  // check ready() afterwards
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

private:
    static std::string readDisplayNumber(int fd);

    pid_t pid_ = -1;
    bool ready_ = false;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace sl::test
