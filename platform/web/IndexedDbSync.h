#pragma once
// In the browser, files live in memory and reach IndexedDB only when the page copies
// them there. This makes every SQLite sync (the progress store's durable commit) also
// start that copy, so a write is saved without the store knowing about browsers.
namespace sl {

class IndexedDbSync {
public:
    // Makes the wrapping VFS SQLite's default; before the store opens. Idempotent.
    static void install();
};

}  // namespace sl
