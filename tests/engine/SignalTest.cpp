// A signal delivers to the slots connected when the emit began, keeps a slot alive
// through its own call even when it disconnects itself, and copies no slot per emit
// (the engine emits several a frame).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Signal.h"

namespace sl::test {
namespace {

TEST(Signal, ChangesDuringAnEmitCountFromTheNextOne) {
    Signal<int> signal;
    std::vector<std::string> calls;
    int late = 0, second = 0;
    const int first = signal.connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (!late) late = signal.connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
        signal.disconnect(second);
    });
    second = signal.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.emit(1);
    signal.emit(2);
    signal.disconnect(first);
    signal.disconnect(late);
    signal.emit(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "first 2", "late 2"}));
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, ASlotThatDisconnectsItselfLivesUntilItsCallReturns) {
    Signal<> signal;
    int id = 0;
    auto held = std::make_shared<std::string>("still here");
    std::string seen;
    id = signal.connect([&signal, &id, &seen, held] {
        signal.disconnect(id);
        seen = *held;  // the slot's own capture, after its disconnect
    });
    held.reset();
    signal.emit();
    EXPECT_EQ(seen, "still here");
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, AnEmitCopiesNoSlot) {
    struct Counted {
        int* copies;
        Counted(int* c) : copies(c) {}
        Counted(const Counted& o) : copies(o.copies) { ++*copies; }
        void operator()(double) const {}
    };
    int copies = 0;
    Signal<double> signal;
    signal.connect(Counted(&copies));
    signal.connect(Counted(&copies));
    const int afterConnect = copies;
    for (int i = 0; i < 10; ++i) signal.emit(0.5);
    EXPECT_EQ(copies, afterConnect);
}

}  // namespace
}  // namespace sl::test
