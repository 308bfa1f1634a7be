#pragma once
// Gives each of a CPU rasteriser's worker threads (llvmpipe's "llvmpipe-N") a core of
// its own when the process may run on only a few cores. Left to the scheduler there,
// two workers woken together are often stacked on one core while the other idles
// (the thread that woke them sleeps in the finish), and that frame takes twice as long.
// Where the cores are many, or the renderer has no such threads (a GPU), nothing moves.
//
//   RasterThreadPlacement::spread();   // once the GL context (and its threads) exist
#include <string>
#include <vector>

namespace sl {

class RasterThreadPlacement {
public:
    static constexpr size_t mostCores = 4;  // above this, stacking is rare and pinning costs freedom

    struct Thread {
        int id = 0;
        std::string name;
    };
    struct Placement {
        int thread = 0;
        int core = 0;
    };

    // Which worker goes on which core: worker N of "<prefix>N" on the N-th allowed core
    // (round again past the last). Nothing when more than mostCores are allowed or there
    // is no worker.
    static std::vector<Placement> plan(const std::vector<Thread>& threads, const std::vector<int>& allowedCores,
                                       const std::string& prefix = "llvmpipe-");

    // Reads this process's threads and allowed cores and applies the plan. Returns how
    // many threads were placed (0 where the platform cannot tell).
    static size_t spread();
};

}  // namespace sl
