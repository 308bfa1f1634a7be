/*
 * Queues event lines in the order they fire until take() moves the whole batch out and leaves the
 * queue empty.
 */
#include "automation/EventCollector.h"

#include <utility>

#include "core/Value.h"

namespace sl {

void EventCollector::add(std::string event) { pending_.push_back(std::move(event)); }

std::vector<std::string> EventCollector::take() { return std::exchange(pending_, {}); }

void EventCollector::addUnwritable(const char* why) {
    add("log " + quoteJson(std::string("an event could not be written: ") + why));
}

}  // namespace sl
