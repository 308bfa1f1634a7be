#pragma once
// One game step's changes to the progress store, saved together or not at all: from
// construction to destruction, writes go to memory (and are read back at once) and
// go to the store's writer together at the end, never waiting for it. Batches nest;
// the outermost one hands the step over.
#include "store/ProgressStore.h"

namespace sl {

class StoreBatch {
public:
    StoreBatch();  // on the game's current store
    explicit StoreBatch(ProgressStore& store);
    ~StoreBatch();
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

    // Ends the step now, and when this is the outermost batch waits until it is on
    // the disk (so never in a frame); later writes start no new one. False when the
    // step did not reach the file (it stays pending in the store).
    bool commit();

private:
    ProgressStore& store_;
    bool open_ = true;
};

}  // namespace sl
