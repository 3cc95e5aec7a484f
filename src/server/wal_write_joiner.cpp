/*
 * Adds a layer between SQLite and its default file system layer that joins small log writes with
 * the write that follows them, saving system calls. Open puts this layer's record in front of the
 * real file's, and Write holds back up to 64 bytes of a log file. If the next write starts where
 * those bytes end, they go out together; otherwise the held bytes go first. Calls routed through
 * AfterSend, such as reads and syncs, also send them first. Other files are written straight
 * through.
 */
#include "server/wal_write_joiner.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace mz::server {

namespace {

// A log frame's header (24 bytes) and the log's own header (32) fit; a database page, at least 512
// bytes, does not.
constexpr int kHeldBytes = 64;

// Laid out in the memory SQLite allocates for a file (no constructors run): this layer's part,
// then the system layer's file right after it.
struct JoinerFile {
    // Must stay the first member: SQLite passes a pointer to it, which Self casts back to the
    // whole record.
    sqlite3_file base;
    sqlite3_file* real;
    bool joining;  // a log file
    // Bytes waiting in heldBytes, meant for offset heldAt; at 0 the offset has no meaning.
    int held;
    sqlite3_int64 heldAt;
    unsigned char heldBytes[kHeldBytes];
    // Buffer for joined writes, kept between them, grown when needed and freed in Close.
    unsigned char* scratch;
    int scratchSize;
};
// The real file's record begins right behind this one, so the size must keep it aligned to 8
// bytes.
static_assert(sizeof(JoinerFile) % 8 == 0);

sqlite3_vfs* Root(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}
JoinerFile* Self(sqlite3_file* file) {
    return reinterpret_cast<JoinerFile*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
    return Self(file)->real;
}
const sqlite3_io_methods& Io(sqlite3_file* file) {
    return *Real(file)->pMethods;
}

int Send(JoinerFile* f) {
    if (f->held == 0) return SQLITE_OK;
    int size = f->held;
    // Cleared before the write, so bytes whose write fails are not sent again; the caller gets the
    // error code.
    f->held = 0;
    return f->real->pMethods->xWrite(f->real, f->heldBytes, size, f->heldAt);
}

// Sends what is held, then does `op` on the system layer's file.
template <typename Op>
int AfterSend(sqlite3_file* file, Op op) {
    // After a failed send `op` is not run, so a sync cannot report success over bytes that never
    // reached the file.
    if (int rc = Send(Self(file)); rc != SQLITE_OK) return rc;
    return op(Real(file));
}

// A held write returns SQLITE_OK before it reaches the system, so its error can surface in a later
// call on the same file.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    JoinerFile* f = Self(file);
    if (!f->joining) return Io(file).xWrite(f->real, data, amount, offset);
    // A 24-byte header held for offset 32 ends at 56. A 4096-byte page written at 56 then goes out
    // with it as one write of 4120 bytes at 32.
    if (f->held > 0 && offset == f->heldAt + f->held) {
        if (f->held + amount <= kHeldBytes) {
            std::memcpy(f->heldBytes + f->held, data, static_cast<std::size_t>(amount));
            f->held += amount;
            return SQLITE_OK;
        }
        int total = f->held + amount;
        if (f->scratchSize < total) {
            void* grown = sqlite3_realloc(f->scratch, total);
            // A failed realloc leaves the old buffer and the held bytes as they were, and Close
            // still frees the buffer.
            if (!grown) return SQLITE_IOERR_NOMEM;
            f->scratch = static_cast<unsigned char*>(grown);
            f->scratchSize = total;
        }
        std::memcpy(f->scratch, f->heldBytes, static_cast<std::size_t>(f->held));
        std::memcpy(f->scratch + f->held, data, static_cast<std::size_t>(amount));
        sqlite3_int64 at = f->heldAt;
        f->held = 0;
        return Io(file).xWrite(f->real, f->scratch, total, at);
    }
    // The new write does not continue the held bytes, so those go first and the order of writes is
    // kept.
    if (int rc = Send(f); rc != SQLITE_OK) return rc;
    if (amount <= kHeldBytes) {
        std::memcpy(f->heldBytes, data, static_cast<std::size_t>(amount));
        f->held = amount;
        f->heldAt = offset;
        return SQLITE_OK;
    }
    return Io(file).xWrite(f->real, data, amount, offset);
}

int Close(sqlite3_file* file) {
    JoinerFile* f = Self(file);
    // The real file is closed even when this fails; the earlier error is the one returned. The
    // record itself is SQLite's memory, so only the scratch buffer is freed.
    int sent = Send(f);
    int rc = Io(file).xClose(f->real);
    sqlite3_free(f->scratch);
    f->scratch = nullptr;
    return sent != SQLITE_OK ? sent : rc;
}

// The entries are positional and must follow the order of sqlite3_io_methods. The leading 3 tells
// SQLite that the shared memory and memory-mapping calls are present.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    [](sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
        // The range read may cover held bytes, which are not in the file yet.
        return AfterSend(
            file, [&](sqlite3_file* r) { return r->pMethods->xRead(r, data, amount, offset); });
    },
    Write,
    [](sqlite3_file* file, sqlite3_int64 size) {
        return AfterSend(file, [&](sqlite3_file* r) { return r->pMethods->xTruncate(r, size); });
    },
    [](sqlite3_file* file, int flags) {
        return AfterSend(file, [&](sqlite3_file* r) { return r->pMethods->xSync(r, flags); });
    },
    [](sqlite3_file* file, sqlite3_int64* size) {
        // Held bytes would otherwise be missing from the size.
        return AfterSend(file, [&](sqlite3_file* r) { return r->pMethods->xFileSize(r, size); });
    },
    [](sqlite3_file* file, int level) {
        return AfterSend(file, [&](sqlite3_file* r) { return r->pMethods->xLock(r, level); });
    },
    [](sqlite3_file* file, int level) {
        return AfterSend(file, [&](sqlite3_file* r) { return r->pMethods->xUnlock(r, level); });
    },
    [](sqlite3_file* file, int* out) { return Io(file).xCheckReservedLock(Real(file), out); },
    [](sqlite3_file* file, int op, void* arg) {
        return AfterSend(file,
                         [&](sqlite3_file* r) { return r->pMethods->xFileControl(r, op, arg); });
    },
    [](sqlite3_file* file) { return Io(file).xSectorSize(Real(file)); },
    [](sqlite3_file* file) { return Io(file).xDeviceCharacteristics(Real(file)); },
    [](sqlite3_file* file, int page, int size, int extend, void volatile** out) {
        // SQLite makes the shared memory calls on the database file, for which nothing is ever
        // held.
        return Io(file).xShmMap(Real(file), page, size, extend, out);
    },
    [](sqlite3_file* file, int offset, int n, int flags) {
        return Io(file).xShmLock(Real(file), offset, n, flags);
    },
    [](sqlite3_file* file) { Io(file).xShmBarrier(Real(file)); },
    [](sqlite3_file* file, int deleteFlag) { return Io(file).xShmUnmap(Real(file), deleteFlag); },
    [](sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
        return AfterSend(
            file, [&](sqlite3_file* r) { return r->pMethods->xFetch(r, offset, amount, out); });
    },
    [](sqlite3_file* file, sqlite3_int64 offset, void* page) {
        return Io(file).xUnfetch(Real(file), offset, page);
    },
};

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    JoinerFile* f = Self(file);
    // SQLite allocates szOsFile bytes per file, which Make sets to cover both records.
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->joining = (flags & SQLITE_OPEN_WAL) != 0;
    f->held = 0;
    f->heldAt = 0;
    f->scratch = nullptr;
    f->scratchSize = 0;
    int rc = Root(vfs)->xOpen(Root(vfs), name, f->real, flags, outFlags);
    // SQLite calls xClose only when pMethods is set: set it only over an open file.
    file->pMethods = rc == SQLITE_OK && f->real->pMethods ? &kMethods : nullptr;
    return rc;
}

sqlite3_vfs* Make() {
    sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
    // The methods above forward every call of the third version; an older system layer (one
    // without memory-mapped reads) is used as it is.
    if (!root || root->iVersion < 3) return nullptr;
    // Copying the root keeps its version and path limit. Its functions are replaced by forwarders
    // because they expect their own vfs pointer, with their own pAppData. Static, since SQLite
    // keeps the address after registration.
    static sqlite3_vfs vfs = *root;
    vfs.szOsFile = static_cast<int>(sizeof(JoinerFile)) + root->szOsFile;
    vfs.zName = "mz-wal-joiner";
    vfs.pNext = nullptr;
    vfs.pAppData = root;
    vfs.xOpen = Open;
    vfs.xDelete = [](sqlite3_vfs* v, const char* n, int s) {
        return Root(v)->xDelete(Root(v), n, s);
    };
    vfs.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* out) {
        return Root(v)->xAccess(Root(v), n, f, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* out) {
        return Root(v)->xFullPathname(Root(v), n, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs* v, const char* n) { return Root(v)->xDlOpen(Root(v), n); };
    vfs.xDlError = [](sqlite3_vfs* v, int size, char* out) {
        Root(v)->xDlError(Root(v), size, out);
    };
    vfs.xDlSym = [](sqlite3_vfs* v, void* h, const char* s) {
        return Root(v)->xDlSym(Root(v), h, s);
    };
    vfs.xDlClose = [](sqlite3_vfs* v, void* h) { Root(v)->xDlClose(Root(v), h); };
    vfs.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
        return Root(v)->xRandomness(Root(v), size, out);
    };
    vfs.xSleep = [](sqlite3_vfs* v, int us) { return Root(v)->xSleep(Root(v), us); };
    vfs.xCurrentTime = [](sqlite3_vfs* v, double* out) {
        return Root(v)->xCurrentTime(Root(v), out);
    };
    vfs.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
        return Root(v)->xGetLastError(Root(v), size, out);
    };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* out) {
        return Root(v)->xCurrentTimeInt64(Root(v), out);
    };
    vfs.xSetSystemCall = [](sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
        return Root(v)->xSetSystemCall(Root(v), n, p);
    };
    vfs.xGetSystemCall = [](sqlite3_vfs* v, const char* n) {
        return Root(v)->xGetSystemCall(Root(v), n);
    };
    vfs.xNextSystemCall = [](sqlite3_vfs* v, const char* n) {
        return Root(v)->xNextSystemCall(Root(v), n);
    };
    // The 0 keeps the root as the default, so only connections that ask for this layer by name get
    // it.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? &vfs : nullptr;
}

}  // namespace

const char* WalWriteJoiner() {
    // Runs Make once, even when several threads make the first call together; a null result is
    // kept as well.
    static sqlite3_vfs* vfs = Make();
    return vfs ? vfs->zName : nullptr;
}

}  // namespace mz::server
