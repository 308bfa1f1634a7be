#pragma once
// The real-time frame loop: calls frame(realSeconds) once a frame until it returns
// false. On the desktop frames are paced to period() seconds (FramePacer) and run()
// returns when the loop ends. In the browser the page's animation frames drive it,
// since a page must hand control back between frames: run() never returns there,
// so whatever frame() uses must outlive the call (held on the heap, not the stack).
#include <functional>

namespace sl {

class FrameLoop {
public:
    static void run(std::function<double()> period, std::function<bool(double)> frame);
};

}  // namespace sl
