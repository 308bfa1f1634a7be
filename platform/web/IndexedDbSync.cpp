#include "IndexedDbSync.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace sl {
namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs syncingVfs;
// The real file methods with xSync replaced; the files of this VFS all share one set.
const sqlite3_io_methods* realMethods = nullptr;
sqlite3_io_methods syncingMethods;

int syncAndSave(sqlite3_file* file, int flags) {
    const int rc = realMethods->xSync(file, flags);
    if (rc == SQLITE_OK) EM_ASM({ if (Module.stuntlineSave) Module.stuntlineSave(); });
    return rc;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    if (!realMethods) {
        realMethods = file->pMethods;
        syncingMethods = *realMethods;
        syncingMethods.xSync = syncAndSave;
    }
    // A file with other methods than the first (none here) keeps its own.
    if (file->pMethods == realMethods) file->pMethods = &syncingMethods;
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
