#pragma once
// The game's progress store: read at the moment a value is needed, written at once
// (in memory; the store's writer puts it on the disk, see ProgressStore).
// The engine opens the ProgressStore and hands it over with use(); until then (and
// in tests that set nothing) an in-memory store stands in, so no call ever fails.
// A game step that changes several keys holds a StoreBatch while it does.
#include <string>

#include "store/ProgressStore.h"

namespace sl {

class Store {
public:
    static int getInt(const std::string& key);
    static void setInt(const std::string& key, int value);
    static std::string getString(const std::string& key);
    static void setString(const std::string& key, const std::string& value);
    static std::string getRecording(const std::string& name);
    static void setRecording(const std::string& name, const std::string& bytes);

    // Does not take ownership: the engine keeps the store alive while it is current
    // and calls use(nullptr) before destroying it, which goes back to the stand-in.
    static void use(ProgressStore* store);
    // Never null.
    static ProgressStore* current();
};

}  // namespace sl
