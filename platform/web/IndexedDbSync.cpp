#include "IndexedDbSync.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace sl {
namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs syncingVfs;

// The real methods of each kind of file (the unix VFS gives the database one set and
// its journal and WAL another), each with a copy whose xSync also saves.
struct MethodPair {
    const sqlite3_io_methods* real = nullptr;
    sqlite3_io_methods syncing{};
};
constexpr int kKinds = 8;
MethodPair pairs[kKinds];

const sqlite3_io_methods* realOf(sqlite3_file* file) {
    for (const MethodPair& pair : pairs)
        if (file->pMethods == &pair.syncing) return pair.real;
    return nullptr;
}

int syncAndSave(sqlite3_file* file, int flags) {
    const int rc = realOf(file)->xSync(file, flags);
    if (rc == SQLITE_OK) EM_ASM({ if (Module.stuntlineSave) Module.stuntlineSave(); });
    return rc;
}

const sqlite3_io_methods* syncingFor(const sqlite3_io_methods* real) {
    for (MethodPair& pair : pairs) {
        if (pair.real == real) return &pair.syncing;
        if (!pair.real) {
            pair.real = real;
            pair.syncing = *real;
            pair.syncing.xSync = syncAndSave;
            return &pair.syncing;
        }
    }
    return real;  // more kinds than SQLite has: saved with the next file that syncs
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) file->pMethods = syncingFor(file->pMethods);
    return rc;
}

// Registered as the program starts, before anything opens a database.
[[maybe_unused]] const bool installed = (IndexedDbSync::install(), true);

}  // namespace

void IndexedDbSync::install() {
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs) return;
    syncingVfs = *realVfs;
    syncingVfs.zName = "stuntline-indexeddb";
    syncingVfs.pNext = nullptr;
    syncingVfs.xOpen = openFile;
    sqlite3_vfs_register(&syncingVfs, 1);
}

}  // namespace sl
