#pragma once
// Gathers the console's `event` lines from the signals it listens to, in the order
// they fire, until the console writes them out. Other layers add their own events
// with listen() (ads, review, SDK analytics).
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "core/Signal.h"

namespace sl {

class EventCollector {
public:
    EventCollector() = default;
    ~EventCollector() = default;  // stops listening: the connections end with it
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    // Every emission becomes one event, `format(args...)` being the line after
    // "event ".
    template <class... Args, class Format>
    void listen(Signal<Args...>& signal, Format format) {
        connections_.push_back(signal.connect([this, format](Args... args) {
            // A listener must never throw into the game code that emitted.
            try {
                add(format(args...));
            } catch (const std::exception& e) {
                addUnwritable(e.what());
            }
        }));
    }

    // The line after "event ", e.g. `scene Main`.
    void add(std::string event);
    // The events so far, oldest first; the collector is empty afterwards.
    std::vector<std::string> take();

private:
    void addUnwritable(const char* why);

    std::vector<std::string> pending_;
    std::vector<Connection> connections_;
};

}  // namespace sl
