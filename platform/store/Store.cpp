/*
 * Each call looks up the current store afresh and forwards to it, so use() takes effect from the
 * next call.
 */
#include "store/Store.h"

#include <atomic>

namespace sl {
namespace {

std::atomic<ProgressStore*> chosenStore{nullptr};

// Built on first need and kept until exit; what is written here is not copied into a store set
// later.
ProgressStore& standIn() {
    static const std::unique_ptr<ProgressStore> store = ProgressStore::inMemory();
    return *store;
}

}  // namespace

int Store::getInt(const std::string& key) { return current()->getInt(key); }
void Store::setInt(const std::string& key, int value) { current()->setInt(key, value); }
std::string Store::getString(const std::string& key) { return current()->getString(key); }
void Store::setString(const std::string& key, const std::string& value) { current()->setString(key, value); }

std::string Store::getRecording(const std::string& name) { return current()->getRecording(name); }
void Store::setRecording(const std::string& name, const std::string& bytes) { current()->setRecording(name, bytes); }

void Store::use(ProgressStore* store) { chosenStore.store(store); }

ProgressStore* Store::current() {
    // Loaded once, so a use(nullptr) between test and return cannot yield null.
    ProgressStore* store = chosenStore.load();
    return store ? store : &standIn();
}

}  // namespace sl
