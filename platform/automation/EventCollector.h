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
    ~EventCollector();  // stops listening
    EventCollector(const EventCollector&) = delete;
    EventCollector& operator=(const EventCollector&) = delete;

    // Every emission becomes one event, `format(args...)` being the line after
    // "event ". The signal must outlive this collector.
    template <class... Args, class Format>
    void listen(Signal<Args...>& signal, Format format) {
        const int id = signal.connect([this, format](Args... args) {
            // A listener must never throw into the game code that emitted.
            try {
                add(format(args...));
            } catch (const std::exception& e) {
                addUnwritable(e.what());
            }
        });
        stops_.push_back([&signal, id] { signal.disconnect(id); });
    }

    // The line after "event ", e.g. `scene Main`.
    void add(std::string event);
    // The events so far, oldest first; the collector is empty afterwards.
    std::vector<std::string> take();

private:
    void addUnwritable(const char* why);

    std::vector<std::string> pending_;
    std::vector<std::function<void()>> stops_;
};

}  // namespace sl
