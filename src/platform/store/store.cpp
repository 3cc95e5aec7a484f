#include "platform/store/store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/storage_sync.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// One row per key, so a key can never hold two kinds at once.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO store(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelect = "SELECT kind, value FROM store WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM store WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM store";
constexpr const char* kKeys = "SELECT key FROM store ORDER BY key";

// sqlite binds a null pointer as SQL NULL, so an empty view must still point somewhere.
const char* TextData(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Failures that mean the file itself is unusable (so moving it aside helps), as opposed to a
// busy, full or write-protected file that a fresh store at the same place would not fix.
bool IsBadFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_ERROR:  // a table of another shape under our name
            return true;
        default:
            return false;
    }
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The first problem the integrity check names, on one line.
std::string OneLine(std::string text) {
    constexpr std::string_view kHeading = "*** in database main ***\n";
    if (text.starts_with(kHeading)) text.erase(0, kHeading.size());
    if (const auto end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a pragma that answers with one text row.
int QueryText(sqlite3* db, const char* sql, std::string& answer) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(s, 0);
        answer = text ? reinterpret_cast<const char*>(text) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    return rc;
}

// The kind of a (kind, value) row at columns 0 and 1, when the value really is of that kind.
std::optional<StoreKind> RowKind(sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return std::nullopt;
    const int valueType = sqlite3_column_type(s, 1);
    switch (sqlite3_column_int64(s, 0)) {
        case static_cast<int>(StoreKind::Int): {
            if (valueType != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoreKind::Int;
        }
        case static_cast<int>(StoreKind::Float):
            if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
            return StoreKind::Float;
        case static_cast<int>(StoreKind::String):
            if (valueType != SQLITE_TEXT && valueType != SQLITE_BLOB) return std::nullopt;
            return StoreKind::String;
        default:
            return std::nullopt;
    }
}

// A store up to this size (with its WAL) gets the full integrity check at open, which also finds
// keys out of order (every later write to such a table goes astray); it reads every page, so a
// larger store gets the quick check of the pages alone. The game's own store is a few pages.
constexpr std::uintmax_t kFullCheckBytes = 1u << 20;

std::uintmax_t SizeOnDisk(const fs::path& path) {
    std::uintmax_t total = 0;
    for (const fs::path& p : {path, WithSuffix(path, "-wal")}) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        if (!ec) total += size;
    }
    return total;
}

// Checks the open file; SQLITE_CORRUPT with the first problem found when it is damaged.
int Check(sqlite3* db, const fs::path& path, std::string& problem) {
    const char* sql =
        SizeOnDisk(path) <= kFullCheckBytes ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)";
    std::string answer;
    const int rc = QueryText(db, sql, answer);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        return rc;
    }
    if (answer == "ok") return SQLITE_OK;
    problem = "integrity check failed: " + OneLine(answer);
    return SQLITE_CORRUPT;
}

// One row of a store file as stored, every column kept with its own type.
struct Row {
    struct Free {
        void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
    };
    std::unique_ptr<sqlite3_value, Free> key, kind, value;
};

// Reads every row of a store file that can be read but not written; SQLite's code on failure.
int ReadRows(const fs::path& path, std::vector<Row>& rows, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    sqlite3_stmt* s = nullptr;
    if (rc == SQLITE_OK) rc = Check(db, path, error);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store", -1, &s, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            Row row;
            row.key.reset(sqlite3_value_dup(sqlite3_column_value(s, 0)));
            row.kind.reset(sqlite3_value_dup(sqlite3_column_value(s, 1)));
            row.value.reset(sqlite3_value_dup(sqlite3_column_value(s, 2)));
            if (!row.key || !row.kind || !row.value)
                rc = SQLITE_NOMEM;
            else
                rows.push_back(std::move(row)), rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        if (rc != SQLITE_OK && error.empty()) error = sqlite3_errmsg(db);
    } else if (error.empty()) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return rc;
}

}  // namespace

struct Store::Impl {
    sqlite3* db = nullptr;
    fs::path path;
    // The file the contents came from: `path`, or an unwritable file copied into memory.
    fs::path source;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    // Keys already reported as damaged, so a value read every frame logs once.
    mutable std::set<std::string, std::less<>> damagedReported;

    void ReportDamaged(std::string_view key) const {
        if (damagedReported.contains(key)) return;
        damagedReported.emplace(key);
        Log::Error("Store value of \"{}\" in {} is damaged (not of its kind); it reads as absent",
                   key, Where());
    }

    struct OpenResult {
        std::unique_ptr<Impl> impl;
        int code = SQLITE_OK;
        std::string error;
    };
    // Opens the file (or memory for an empty path) and readies the statements.
    static OpenResult Open(const fs::path& path);

    // Writes the rows as they are, in one transaction.
    bool Seed(const std::vector<Row>& rows) {
        sqlite3_stmt* s = nullptr;
        int rc = Exec(db, "BEGIN");
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(
                db, "INSERT OR REPLACE INTO store(key, kind, value) VALUES(?1, ?2, ?3)", -1, &s,
                nullptr);
        for (std::size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
            sqlite3_bind_value(s, 1, rows[i].key.get());
            sqlite3_bind_value(s, 2, rows[i].kind.get());
            sqlite3_bind_value(s, 3, rows[i].value.get());
            rc = sqlite3_step(s) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
        if (rc != SQLITE_OK) {
            Log::Error("Store could not copy the old store's keys into {}: {}", Where(), Message());
            Exec(db, "ROLLBACK");
        }
        return rc == SQLITE_OK;
    }

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() {
        for (auto* s : {upsert, select, remove, removeAll, keys}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }

    std::string Where() const { return path.empty() ? std::string("memory") : path.string(); }
    const char* Message() const { return db ? sqlite3_errmsg(db) : "no database"; }

    // Runs a write statement to its end as one transaction; logs and returns false on failure.
    // The text of the error line is only built on failure: writes are on the game's hot path.
    bool RunWrite(sqlite3_stmt* s, std::string_view what,
                  std::optional<std::string_view> key = std::nullopt) {
        const int rc = sqlite3_step(s);
        const bool ok = rc == SQLITE_DONE;
        if (ok && !path.empty()) StorageSync::Written();
        if (!ok) {
            if (key)
                Log::Error("Store could not {} \"{}\" in {}: {}", what, *key, Where(), Message());
            else
                Log::Error("Store could not {} in {}: {}", what, Where(), Message());
        }
        sqlite3_reset(s);
        return ok;
    }

    bool Write(std::string_view key, StoreKind kind, auto bindValue) {
        sqlite3_bind_text64(upsert, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, static_cast<int>(kind));
        bindValue(upsert, 3);
        return RunWrite(upsert, "write", key);
    }

    // Calls `read(statement, valueColumn)` when the key holds a value of `kind`; false otherwise.
    // A row whose kind is unknown or whose value is not of its kind (an edited or damaged file)
    // reads as absent, with one error line per key.
    template <class ReadFn>
    bool Read(std::string_view key, std::optional<StoreKind> kind, ReadFn read) const {
        sqlite3_bind_text64(select, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        const int rc = sqlite3_step(select);
        bool found = false;
        if (rc == SQLITE_ROW) {
            const std::optional<StoreKind> stored = RowKind(select);
            if (!stored) {
                ReportDamaged(key);
            } else if (!kind || *stored == *kind) {
                read(select, *stored);
                found = true;
            }
        } else if (rc != SQLITE_DONE) {
            Log::Error("Store could not read \"{}\" in {}: {}", key, Where(), Message());
        }
        sqlite3_reset(select);
        return found;
    }
};

Store::Impl::OpenResult Store::Impl::Open(const fs::path& path) {
    OpenResult result;
    auto impl = std::make_unique<Store::Impl>();
    impl->path = path;
    impl->source = path;
    const bool inMemory = path.empty();
    const std::string name = inMemory ? std::string(":memory:") : path.string();

    auto fail = [&](int code, std::string error) {
        result.code = code;
        result.error = std::move(error);
        if (impl->db) {
            // Closing would fold the WAL into the file and delete it; leave both as found so
            // they can be moved aside together.
            sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            int persist = 1;
            sqlite3_file_control(impl->db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
        }
        return std::move(result);
    };

    int rc =
        sqlite3_open_v2(name.c_str(), &impl->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return fail(rc, impl->db ? impl->Message() : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(impl->db, 1);
    // Another copy of the game holding a write briefly should not fail our write.
    sqlite3_busy_timeout(impl->db, 2000);

    if (!inMemory) {
        // WAL with synchronous=NORMAL: a commit has been appended to the WAL file through the
        // kernel when the write returns, so it survives the process being killed at any moment
        // after that; the file is never left corrupt. Only a crash of the whole machine can drop
        // the latest commits, and guarding against that (synchronous=FULL) costs a disk flush on
        // every write, several times the cost of the write itself.
        std::string mode;
        rc = QueryText(impl->db, "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, impl->Message());
        // A write-protected file (or one whose header asks for a newer writer) opens read-only,
        // in WAL mode or not: unwritable, not broken.
        if (sqlite3_db_readonly(impl->db, "main") == 1)
            return fail(SQLITE_READONLY, "the file is read-only");
        if (mode != "wal")
            return fail(SQLITE_CANTOPEN, "could not switch to WAL, journal mode " + mode);
        rc = Exec(impl->db, "PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, impl->Message());

        std::string problem;
        rc = Check(impl->db, path, problem);
        if (rc != SQLITE_OK) return fail(rc, problem);
    }

    rc = Exec(impl->db, kSchema);
    if (rc != SQLITE_OK) return fail(rc, impl->Message());
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&impl->upsert, kUpsert},       {&impl->select, kSelect}, {&impl->remove, kDelete},
        {&impl->removeAll, kDeleteAll}, {&impl->keys, kKeys},
    };
    for (auto [slot, sql] : statements) {
        rc = sqlite3_prepare_v3(impl->db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc, impl->Message());
    }
    result.impl = std::move(impl);
    return result;
}

namespace {

fs::path AsidePath(const fs::path& path, std::string_view why) {
    const std::string base = path.string() + "." + std::string(why) + "-" + UtcStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(WithSuffix(candidate, "-wal"), ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Moves the file and its WAL companions out of the way. A WAL left behind would be replayed into
// the fresh store, so failing to move it counts as failing.
bool MoveAside(const fs::path& path, const fs::path& aside, std::string& error) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = WithSuffix(path, suffix);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(aside, suffix), ec);
        if (ec) fs::remove(from, ec);
        if (fs::exists(from, ec)) {
            error = "could not move " + from.string();
            return false;
        }
    }
    return true;
}

}  // namespace

Store::Store(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Store::Store(Store&& other) noexcept = default;
Store& Store::operator=(Store&& other) noexcept = default;
Store::~Store() = default;

Store Store::InMemory() {
    auto opened = Impl::Open({});
    if (!opened.impl) {
        // Only an out-of-memory machine gets here; the store then answers every read with the
        // default and logs every write.
        Log::Error("Store could not start in memory: {}", opened.error);
        return Store(nullptr);
    }
    return Store(std::move(opened.impl));
}

Store Store::OpenFile(const fs::path& path) {
    if (path.empty()) return InMemory();
    std::error_code ec;
    if (const auto folder = path.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("Store could not create the folder {}: {}; keeping the store in memory",
                       folder.string(), ec.message());
            return InMemory();
        }
    }

    auto opened = Impl::Open(path);
    if (opened.impl) return Store(std::move(opened.impl));
    if ((opened.code & 0xff) == SQLITE_READONLY && fs::is_regular_file(path, ec)) {
        opened.impl.reset();  // let go of the file before moving it
        if (auto store = FromUnwritable(path, opened.error)) return std::move(*store);
    }

    if (!IsBadFile(opened.code) || !fs::is_regular_file(path, ec)) {
        Log::Error("Store could not open {}: {}; keeping the store in memory", path.string(),
                   opened.error);
        return InMemory();
    }

    const fs::path aside = AsidePath(path, "corrupt");
    std::string moveError;
    if (!MoveAside(path, aside, moveError)) {
        Log::Error(
            "Store file {} is unusable ({}) and could not be moved to {}: {}; keeping the "
            "store in memory",
            path.string(), opened.error, aside.string(), moveError);
        return InMemory();
    }
    Log::Error(
        "Store file {} is corrupt or unreadable ({}); moved it to {} and started a fresh store",
        path.string(), opened.error, aside.string());

    auto fresh = Impl::Open(path);
    if (fresh.impl) return Store(std::move(fresh.impl));
    Log::Error("Store could not start a fresh file at {}: {}; keeping the store in memory",
               path.string(), fresh.error);
    return InMemory();
}

// A file that can be read but not written (a write-protected file, or a header asking for a newer
// writer): its keys go on in a fresh file at the same place, the old file kept aside; where it
// cannot be moved, they go on in memory. None when the file cannot even be read (then it is
// handled as a damaged file).
std::optional<Store> Store::FromUnwritable(const fs::path& path, const std::string& why) {
    std::vector<Row> rows;
    std::string readError;
    if (ReadRows(path, rows, readError) != SQLITE_OK) return std::nullopt;

    const fs::path aside = AsidePath(path, "readonly");
    std::string moveError;
    if (MoveAside(path, aside, moveError)) {
        auto fresh = Impl::Open(path);
        if (fresh.impl && fresh.impl->Seed(rows)) {
            Log::Error(
                "Store file {} cannot be written ({}); moved it to {} and carried its {} keys into "
                "a fresh store",
                path.string(), why, aside.string(), rows.size());
            return Store(std::move(fresh.impl));
        }
        // Put the old file back rather than leave a half-made store in its place.
        const std::string freshError =
            fresh.impl ? std::string("its keys could not be copied") : fresh.error;
        fresh.impl.reset();
        std::error_code ec;
        fs::remove(path, ec);
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(WithSuffix(path, suffix), ec);
        MoveAside(aside, path, moveError);
        moveError = freshError;
    }
    auto memory = Impl::Open({});
    if (!memory.impl || !memory.impl->Seed(rows)) return std::nullopt;
    memory.impl->source = path;
    Log::Error(
        "Store file {} cannot be written ({}) and no fresh file could take its place ({}); its {} "
        "keys are kept in memory and this run's progress will not be saved",
        path.string(), why, moveError, rows.size());
    return Store(std::move(memory.impl));
}

fs::path Store::DefaultPath() {
    return DataFolder() / "store.db";
}

bool Store::SetInt(std::string_view key, std::int32_t value) {
    if (!_impl) return false;
    return _impl->Write(key, StoreKind::Int,
                        [&](sqlite3_stmt* s, int i) { sqlite3_bind_int(s, i, value); });
}

bool Store::SetFloat(std::string_view key, float value) {
    if (!_impl) return false;
    return _impl->Write(key, StoreKind::Float,
                        [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

bool Store::SetString(std::string_view key, std::string_view value) {
    if (!_impl) return false;
    return _impl->Write(key, StoreKind::String, [&](sqlite3_stmt* s, int i) {
        sqlite3_bind_text64(s, i, TextData(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

std::int32_t Store::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (!_impl) return defaultValue;
    std::int32_t value = defaultValue;
    _impl->Read(key, StoreKind::Int,
                [&](sqlite3_stmt* s, StoreKind) { value = sqlite3_column_int(s, 1); });
    return value;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    if (!_impl) return defaultValue;
    float value = defaultValue;
    _impl->Read(key, StoreKind::Float, [&](sqlite3_stmt* s, StoreKind) {
        value = static_cast<float>(sqlite3_column_double(s, 1));
    });
    return value;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string value(defaultValue);
    if (!_impl) return value;
    _impl->Read(key, StoreKind::String, [&](sqlite3_stmt* s, StoreKind) {
        // A blob keeps its bytes as they are (text would be cut at a NUL).
        const auto* bytes = sqlite3_column_type(s, 1) == SQLITE_BLOB
                                ? static_cast<const char*>(sqlite3_column_blob(s, 1))
                                : reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        value.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
    });
    return value;
}

bool Store::HasKey(std::string_view key) const {
    return KindOf(key).has_value();
}

std::optional<StoreKind> Store::KindOf(std::string_view key) const {
    if (!_impl) return std::nullopt;
    std::optional<StoreKind> kind;
    _impl->Read(key, std::nullopt, [&](sqlite3_stmt*, StoreKind stored) { kind = stored; });
    return kind;
}

bool Store::DeleteKey(std::string_view key) {
    if (!_impl) return false;
    sqlite3_bind_text64(_impl->remove, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return _impl->RunWrite(_impl->remove, "delete", key);
}

bool Store::DeleteAll() {
    if (!_impl) return false;
    return _impl->RunWrite(_impl->removeAll, "delete every key");
}

std::vector<std::string> Store::Keys() const {
    std::vector<std::string> keys;
    if (!_impl) return keys;
    sqlite3_stmt* s = _impl->keys;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    if (rc != SQLITE_DONE)
        Log::Error("Store could not list its keys in {}: {}", _impl->Where(), _impl->Message());
    sqlite3_reset(s);
    return keys;
}

const fs::path& Store::Path() const {
    static const fs::path none;
    return _impl ? _impl->path : none;
}

const fs::path& Store::Source() const {
    static const fs::path none;
    return _impl ? _impl->source : none;
}

}  // namespace engine
