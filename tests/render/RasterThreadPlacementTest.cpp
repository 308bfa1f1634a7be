/*
 * Checks how llvmpipe's worker threads are given cores, first as a pure plan and then on live
 * threads. The plan cases pass thread names and core numbers by value and compare the resulting
 * pairs, so they need no particular machine. The Linux test narrows its own affinity to two cores,
 * starts named threads and reads back where spread put them.
 */
#include "render/RasterThreadPlacement.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <thread>
#endif

namespace sl {
namespace {

using Thread = RasterThreadPlacement::Thread;

struct PlanCase {
    const char* what;
    std::vector<Thread> threads;
    std::vector<int> cores;
    std::vector<std::pair<int, int>> expected;  // thread, core
};

class RasterThreadPlan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RasterThreadPlan, PutsEachWorkerOnItsCore) {
    const PlanCase& c = GetParam();
    std::vector<std::pair<int, int>> got;
    for (const auto& p : RasterThreadPlacement::plan(c.threads, c.cores)) got.emplace_back(p.thread, p.core);
    EXPECT_EQ(got, c.expected) << c.what;
}

// The number in the name picks the core, modulo the number of cores, and list order plays no part:
// with cores {0, 1}, worker 2 gives 2 % 2 = 0 and worker 0 gives 0, so both share core 0. An empty
// plan means that no thread is moved.
INSTANTIATE_TEST_SUITE_P(
    Cases, RasterThreadPlan,
    ::testing::Values(
        PlanCase{"two workers on two cores, the others left alone",
                 {{10, "stuntline"}, {11, "llvmpipe-0"}, {12, "SDLAudioP2"}, {13, "llvmpipe-1"}},
                 {4, 7},
                 {{11, 4}, {13, 7}}},
        PlanCase{"more workers than cores go round again", {{1, "llvmpipe-2"}, {2, "llvmpipe-0"}}, {0, 1}, {{1, 0}, {2, 0}}},
        PlanCase{"many cores: the scheduler keeps them", {{1, "llvmpipe-0"}, {2, "llvmpipe-1"}}, {0, 1, 2, 3, 4}, {}},
        PlanCase{"no core known", {{1, "llvmpipe-0"}}, {}, {}},
        PlanCase{"names that only look like workers",
                 {{1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "llvmpipe-1a"}, {4, "llvmpipe--1"}, {5, "xllvmpipe-0"}},
                 {0, 1},
                 {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

#if defined(__linux__)

// Gives the core a thread is pinned to, or -1 when it may run on several or its mask can't be
// read.
int onlyCoreOf(pthread_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(thread, sizeof set, &set) != 0 || CPU_COUNT(&set) != 1) return -1;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) return c;
    return -1;
}

// Real threads named as llvmpipe names its workers, in a process allowed two cores.
TEST(RasterThreadPlacement, SpreadsThisProcessesWorkers) {
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c)
        if (CPU_ISSET(c, &before)) cores.push_back(c);
    if (cores.size() < 2) GTEST_SKIP() << "needs two cores";
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int c : cores) CPU_SET(c, &two);
    // This must come before the threads start, because a new thread inherits the mask of the one
    // that creates it.
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);

    std::atomic<bool> done{false};
    auto idle = [&] {
        while (!done) std::this_thread::yield();
    };
    std::thread first(idle), second(idle), other(idle);
    pthread_setname_np(first.native_handle(), "llvmpipe-0");
    pthread_setname_np(second.native_handle(), "llvmpipe-1");
    pthread_setname_np(other.native_handle(), "not-a-worker");

    // From here to the joins the checks are EXPECT, not ASSERT: an early return would destroy
    // joinable threads, which terminates the process.
    EXPECT_EQ(RasterThreadPlacement::spread(), 2u);
    EXPECT_EQ(onlyCoreOf(first.native_handle()), cores[0]);
    EXPECT_EQ(onlyCoreOf(second.native_handle()), cores[1]);
    EXPECT_EQ(onlyCoreOf(other.native_handle()), -1) << "a thread that is no worker keeps both cores";

    done = true;
    first.join(), second.join(), other.join();
    // Later tests run on this same thread, so it gets its full mask back.
    sched_setaffinity(0, sizeof before, &before);
}

#endif

}  // namespace
}  // namespace sl
