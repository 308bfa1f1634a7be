/*
 * Records engine calls as "name.event" lines in one static log shared by all probes, so it keeps
 * their order relative to each other. Lines stay until a test clears them; the queries filter
 * copies.
 */
#include "Probe.h"

#include "core/ClassBuilder.h"
#include "core/Time.h"

namespace sl::test {

SL_REGISTER_COMPONENT(Probe)
SL_REGISTER_COMPONENT(ProbeB)

void Probe::reflect(ClassBuilder<Probe>& c) {
    c.field("label", &Probe::label_).op("ping", &Probe::ping).op("tick", &Probe::tick).op("blink", &Probe::blink);
}

void ProbeB::reflect(ClassBuilder<ProbeB>& c) {}

std::vector<std::string>& Probe::log() {
    static std::vector<std::string> lines;
    return lines;
}

std::vector<std::string> Probe::eventsOf(const std::string& who) {
    // The dot keeps "A" from matching "A1.awake".
    const std::string prefix = who + ".";
    std::vector<std::string> out;
    for (auto& line : log())
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

std::vector<std::string> Probe::withoutUpdates() {
    std::vector<std::string> out;
    for (auto& line : log())
        if (!line.ends_with(".update")) out.push_back(line);
    return out;
}

std::string Probe::who() const { return label_.empty() ? gameObject()->name() : label_; }

void Probe::note(const std::string& event) { log().push_back(who() + "." + event); }

void Probe::update() {
    note("update");
    // The slot is emptied before the action runs, so it fires once, and an action stored meanwhile
    // waits for the next update.
    if (auto action = std::exchange(nextUpdate_, nullptr)) action();
}

void Probe::tick() {
    note("tick");
    tickFrames.push_back(Time::frameCount());
}

Routine Probe::blink() {
    note("blink on");
    co_await waitFrame();
    note("blink off");
}

}  // namespace sl::test
