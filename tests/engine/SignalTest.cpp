// A signal delivers to the slots connected when the emit began, less those whose
// connection ended meanwhile; keeps a slot alive through its own call even when it
// disconnects itself; copies no slot per emit (the engine emits several a frame); and
// a connection ends with the object that holds it, before or during an emit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Signal.h"

namespace sl::test {
namespace {

TEST(Signal, ConnectionsMadeDuringAnEmitCountFromTheNextOneAndEndedOnesAtOnce) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Connection late, second;
    Connection first = signal.connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (!late.connected()) late = signal.connect([&](int w) { calls.push_back("late " + std::to_string(w)); });
        second.disconnect();
    });
    second = signal.connect([&](int v) { calls.push_back("second " + std::to_string(v)); });
    signal.emit(1);
    signal.emit(2);
    first.disconnect();
    late.disconnect();
    signal.emit(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
    EXPECT_TRUE(signal.empty());
}

TEST(Signal, ASlotThatDisconnectsItselfLivesUntilItsCallReturns) {
    Signal<> signal;
    Connection own;
    auto held = std::make_shared<std::string>("still here");
    std::string seen;
    own = signal.connect([&own, &seen, held] {
        own.disconnect();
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
    signal.connectForever(Counted(&copies));
    const Connection scoped = signal.connect(Counted(&copies));
    const int afterConnect = copies;
    for (int i = 0; i < 10; ++i) signal.emit(0.5);
    EXPECT_EQ(copies, afterConnect);
}

// An object that listens for as long as it lives, the way components and services do.
struct Owner {
    Owner(Signal<int>& signal, std::vector<std::string>& calls, std::string name)
        : calls(calls), name(std::move(name)), hook(signal.connect([this](int v) { heard(v); })) {}
    void heard(int v) { calls.push_back(name + " " + std::to_string(v)); }
    std::vector<std::string>& calls;
    std::string name;
    Connection hook;
};

TEST(Signal, AConnectionEndsWithItsOwner) {
    struct Case {
        const char* what;
        // Done to the two owners (connected a, then b) before emit(1).
        void (*before)(Signal<int>&, std::optional<Owner>& a, std::optional<Owner>& b);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"both live", [](Signal<int>&, std::optional<Owner>&, std::optional<Owner>&) {}, {"a 1", "b 1"}},
        {"b destroyed before the emit",
         [](Signal<int>&, std::optional<Owner>&, std::optional<Owner>& b) { b.reset(); },
         {"a 1"}},
        {"a's connection ended by hand, b's moved into a new holder that lives on",
         [](Signal<int>&, std::optional<Owner>& a, std::optional<Owner>& b) {
             a->hook.disconnect();
             Connection moved = std::move(b->hook);
             b->hook = std::move(moved);
         },
         {"b 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Signal<int> signal;
        std::vector<std::string> calls;
        std::optional<Owner> a, b;
        a.emplace(signal, calls, "a");
        b.emplace(signal, calls, "b");
        c.before(signal, a, b);
        signal.emit(1);
        EXPECT_EQ(calls, c.expected);
    }
}

// The listener before it destroys the next one in the same emit: the list the emit
// holds still has the destroyed owner's slot, which must not be called.
TEST(Signal, AnOwnerDestroyedDuringAnEmitIsNotCalledByIt) {
    Signal<int> signal;
    std::vector<std::string> calls;
    std::optional<Owner> doomed;
    const Connection destroyer = signal.connect([&](int) { doomed.reset(); });
    doomed.emplace(signal, calls, "doomed");
    signal.emit(1);
    EXPECT_TRUE(calls.empty()) << calls.front();
    signal.emit(2);
    EXPECT_TRUE(calls.empty());
}

TEST(Signal, AConnectionMayOutliveItsSignal) {
    std::vector<std::string> calls;
    Connection survivor;
    {
        Signal<int> signal;
        survivor = signal.connect([&](int v) { calls.push_back(std::to_string(v)); });
        signal.emit(1);
    }
    EXPECT_TRUE(survivor.connected()) << "nobody ended it; its signal went";
    survivor.disconnect();  // touches nothing of the signal gone
    EXPECT_FALSE(survivor.connected());
    EXPECT_EQ(calls, (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace sl::test
