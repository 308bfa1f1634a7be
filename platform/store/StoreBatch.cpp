/*
 * A step begins at construction and ends once, in commit() or else the destructor.
 */
#include "store/StoreBatch.h"

#include "store/Store.h"

namespace sl {

StoreBatch::StoreBatch() : StoreBatch(*Store::current()) {}

StoreBatch::StoreBatch(ProgressStore& store) : store_(store) { store_.beginBatch(); }

StoreBatch::~StoreBatch() {
    if (open_) store_.endBatch();
}

bool StoreBatch::commit() {
    if (!open_) return store_.flush();
    open_ = false;
    // For an inner batch, true means deferred, not saved.
    return !store_.endBatch() || store_.flush();
}

}  // namespace sl
