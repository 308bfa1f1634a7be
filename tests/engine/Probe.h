#pragma once
// A component that writes every lifecycle call it gets into one shared log, so that
// tests can assert the exact order of the engine's calls across objects.
// Log lines read "<who>.<event>", where <who> is the probe's label or, without one,
// its object's name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Reflect.h"

namespace sl::test {

class Probe : public Component {
    SL_COMPONENT(Probe)
public:
    static std::vector<std::string>& log();
    // The events of one probe, in order, without the "<who>." prefix.
    static std::vector<std::string> eventsOf(const std::string& who);
    // The log without per-frame update lines.
    static std::vector<std::string> withoutUpdates();

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override;
    void onDestroy() override { note("onDestroy"); }

    // Runs once, inside the next update of this probe: how a test acts mid-frame.
    void onNextUpdate(std::function<void()> action) { nextUpdate_ = std::move(action); }

    // Operations, for delayed calls and bindings.
    void ping() { note("ping"); }
    void tick();  // records the frame it ran in
    Routine blink();

    std::string who() const;
    std::vector<std::uint64_t> tickFrames;

private:
    void note(const std::string& event);

    std::string label_;
    std::function<void()> nextUpdate_;
};

// A second class, for orderings between classes.
class ProbeB : public Probe {
    SL_COMPONENT(ProbeB)
};

}  // namespace sl::test
