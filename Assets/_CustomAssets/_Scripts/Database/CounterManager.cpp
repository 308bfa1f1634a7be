#include "CounterManager.h"

#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "store/Store.h"

SL_REGISTER_COMPONENT(CounterManager)

void CounterManager::reflect(sl::ClassBuilder<CounterManager>& c) { c.op("count", &CounterManager::count); }

void CounterManager::count(std::string key) { sl::Store::setInt(key, sl::saturatingAdd(sl::Store::getInt(key), 1)); }
