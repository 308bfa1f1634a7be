/*
 * Passes a button's counter key straight on to the current player's progress, which does the
 * counting.
 */
#include "CounterManager.h"

#include "PlayerProgress.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"

SL_REGISTER_COMPONENT(CounterManager)

void CounterManager::reflect(sl::ClassBuilder<CounterManager>& c) { c.op("count", &CounterManager::count); }

void CounterManager::count(std::string key) { PlayerProgress::current().count(key); }
