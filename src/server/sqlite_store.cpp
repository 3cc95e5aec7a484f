#include "server/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/core/data_folder.h"
#include "platform/core/log.h"
#include "server/identity.h"
#include "server/wal_write_joiner.h"

namespace mz::server {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS boards(
    id INTEGER PRIMARY KEY,
    public_key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    min_score INTEGER NOT NULL DEFAULT 0,
    max_score INTEGER NOT NULL DEFAULT 2147483647);
CREATE TABLE IF NOT EXISTS players(
    id BLOB PRIMARY KEY,
    created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries(
    board_id INTEGER NOT NULL REFERENCES boards(id),
    player BLOB NOT NULL,
    username TEXT NOT NULL,
    score INTEGER NOT NULL,
    extra TEXT NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY(board_id, player)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS entries_ascending ON entries(board_id, score, seq);
CREATE TABLE IF NOT EXISTS score_counts(
    board_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(board_id, level, bucket)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS board_changes(
    board_id INTEGER PRIMARY KEY,
    count INTEGER NOT NULL);
CREATE TRIGGER IF NOT EXISTS entries_made AFTER INSERT ON entries BEGIN
    INSERT INTO board_changes VALUES(new.board_id, 1) ON CONFLICT DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER IF NOT EXISTS entries_changed AFTER UPDATE ON entries BEGIN
    INSERT INTO board_changes VALUES(new.board_id, 1) ON CONFLICT DO UPDATE SET count = count + 1;
END;
)sql";

// Boards made before scores had a range get the default range.
constexpr const char* kAddScoreRange = R"sql(
ALTER TABLE boards ADD COLUMN min_score INTEGER NOT NULL DEFAULT 0;
ALTER TABLE boards ADD COLUMN max_score INTEGER NOT NULL DEFAULT 2147483647;
)sql";

// The best-first fetch reads names and extras from the index itself instead of seeking each row.
// The index it replaces goes only once the new one is built (in the same transaction).
constexpr const char* kRankedIndex = R"sql(
CREATE INDEX IF NOT EXISTS entries_ranked ON entries(board_id, score DESC, seq, username, extra);
DROP INDEX IF EXISTS entries_descending;
)sql";

// Score counts at three widths: level 0 counts single scores, level 1 scores >> 10, level 2
// scores >> 20. Equal scores are ordered by `seq` (the microsecond they were reached), so the
// entries of each score are counted too by when they reached it, at three widths: seq >> 46
// (about 2 years), seq >> 36 (19 hours), seq >> 26 (67 seconds); a time count that falls to
// nothing is removed, so the table holds at most three rows an entry. A change of score runs only
// the triggers of the score levels whose bucket changes (mostly the single scores alone), and
// moves the entry's three time counts. Every statement names one row by its whole key. Filled from the entries when the triggers are first made, so
// stores from before keep working (the counts' newest table marks a store that has them all).
constexpr const char* kScoreCounts = R"sql(
CREATE TABLE tie_counts(
    board_id INTEGER NOT NULL,
    level INTEGER NOT NULL,
    score INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(board_id, level, score, bucket)) WITHOUT ROWID;
DROP TRIGGER IF EXISTS entries_counted;
DROP TRIGGER IF EXISTS entries_uncounted;
DROP TRIGGER IF EXISTS entries_recounted;
DROP TRIGGER IF EXISTS entries_recounted_wide;
DROP TRIGGER IF EXISTS entries_recounted_widest;
DELETE FROM score_counts;
INSERT INTO score_counts SELECT board_id, 0, score, count(*) FROM entries GROUP BY 1, 3;
INSERT INTO score_counts SELECT board_id, 1, score >> 10, count(*) FROM entries GROUP BY 1, 3;
INSERT INTO score_counts SELECT board_id, 2, score >> 20, count(*) FROM entries GROUP BY 1, 3;
INSERT INTO tie_counts SELECT board_id, 0, score, seq >> 46, count(*) FROM entries GROUP BY 1, 3, 4;
INSERT INTO tie_counts SELECT board_id, 1, score, seq >> 36, count(*) FROM entries GROUP BY 1, 3, 4;
INSERT INTO tie_counts SELECT board_id, 2, score, seq >> 26, count(*) FROM entries GROUP BY 1, 3, 4;
CREATE TRIGGER entries_counted AFTER INSERT ON entries BEGIN
    INSERT INTO score_counts VALUES(new.board_id, 0, new.score, 1), (new.board_id, 1,
        new.score >> 10, 1), (new.board_id, 2, new.score >> 20, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
    INSERT INTO tie_counts VALUES(new.board_id, 0, new.score, new.seq >> 46, 1),
        (new.board_id, 1, new.score, new.seq >> 36, 1),
        (new.board_id, 2, new.score, new.seq >> 26, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER entries_uncounted AFTER DELETE ON entries BEGIN
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 0 AND bucket = old.score;
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 1 AND bucket = old.score >> 10;
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 2 AND bucket = old.score >> 20;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 0 AND score = old.score AND bucket = old.seq >> 46 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 0 AND score = old.score AND bucket = old.seq >> 46;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 1 AND score = old.score AND bucket = old.seq >> 36 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 1 AND score = old.score AND bucket = old.seq >> 36;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 2 AND score = old.score AND bucket = old.seq >> 26 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 2 AND score = old.score AND bucket = old.seq >> 26;
END;
CREATE TRIGGER entries_recounted AFTER UPDATE OF score ON entries
WHEN old.score <> new.score BEGIN
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 0 AND bucket = old.score;
    INSERT INTO score_counts VALUES(new.board_id, 0, new.score, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 0 AND score = old.score AND bucket = old.seq >> 46 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 0 AND score = old.score AND bucket = old.seq >> 46;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 1 AND score = old.score AND bucket = old.seq >> 36 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 1 AND score = old.score AND bucket = old.seq >> 36;
    DELETE FROM tie_counts WHERE board_id = old.board_id AND level = 2 AND score = old.score AND bucket = old.seq >> 26 AND count = 1;
    UPDATE tie_counts SET count = count - 1 WHERE board_id = old.board_id AND level = 2 AND score = old.score AND bucket = old.seq >> 26;
    INSERT INTO tie_counts VALUES(new.board_id, 0, new.score, new.seq >> 46, 1),
        (new.board_id, 1, new.score, new.seq >> 36, 1),
        (new.board_id, 2, new.score, new.seq >> 26, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER entries_recounted_wide AFTER UPDATE OF score ON entries
WHEN old.score >> 10 <> new.score >> 10 BEGIN
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 1 AND bucket = old.score >> 10;
    INSERT INTO score_counts VALUES(new.board_id, 1, new.score >> 10, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
END;
CREATE TRIGGER entries_recounted_widest AFTER UPDATE OF score ON entries
WHEN old.score >> 20 <> new.score >> 20 BEGIN
    UPDATE score_counts SET count = count - 1
        WHERE board_id = old.board_id AND level = 2 AND bucket = old.score >> 20;
    INSERT INTO score_counts VALUES(new.board_id, 2, new.score >> 20, 1)
        ON CONFLICT DO UPDATE SET count = count + 1;
END;
)sql";

// Equal scores (?2) reached before seq ?3 on board ?1: whole time buckets of the widest level
// before the entry's, the next level's inside its wider bucket, then the entries of its own
// minute one by one.
constexpr const char* kTiesAhead =
    "SELECT (SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = ?1 AND level = 0 "
    "AND score = ?2 AND bucket < (?3 >> 46)) + "
    "(SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = ?1 AND level = 1 "
    "AND score = ?2 AND bucket < (?3 >> 36) AND bucket >= ((?3 >> 46) << 10)) + "
    "(SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = ?1 AND level = 2 "
    "AND score = ?2 AND bucket < (?3 >> 26) AND bucket >= ((?3 >> 36) << 10)) + "
    "(SELECT count(*) FROM entries WHERE board_id = ?1 AND score = ?2 "
    "AND seq >= ((?3 >> 26) << 26) AND seq < ?3)";

// Entries ahead of score ?2 on board ?1, best first (higher scores) or lowest first: whole
// buckets of the widest level above (below) the score's bucket, then the buckets of the next
// level inside the score's wider bucket, then single scores inside its 1,024-wide bucket.
constexpr const char* kAheadDescending =
    "SELECT (SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 2 "
    "AND bucket > (?2 >> 20)) + "
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 1 "
    "AND bucket > (?2 >> 10) AND bucket <= (((?2 >> 20) << 10) | 1023)) + "
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 0 "
    "AND bucket > ?2 AND bucket <= (((?2 >> 10) << 10) | 1023))";
constexpr const char* kAheadAscending =
    "SELECT (SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 2 "
    "AND bucket < (?2 >> 20)) + "
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 1 "
    "AND bucket < (?2 >> 10) AND bucket >= ((?2 >> 20) << 10)) + "
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = ?1 AND level = 0 "
    "AND bucket < ?2 AND bucket >= ((?2 >> 10) << 10))";

std::int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One prepared statement, reset after every use.
class Statement {
  public:
    // When preparing fails SQLite leaves _stmt null, so the throw leaks nothing although the
    // destructor does not run.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_stmt, nullptr) !=
            SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int i, std::int64_t v) { return Check(sqlite3_bind_int64(_stmt, i, v)); }
    Statement& BindText(int i, std::string_view v) {
        return Check(
            sqlite3_bind_text(_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    Statement& BindBlob(int i, std::string_view v) {
        return Check(
            sqlite3_bind_blob(_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // True while a row is ready.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        std::string message = sqlite3_errmsg(_db);
        sqlite3_reset(_stmt);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw StoreUnavailable("the store is locked by another writer: " + message);
        throw StoreError("store statement failed: " + message);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Blob(int column) const {
        const void* p = sqlite3_column_blob(_stmt, column);
        return p ? std::string(static_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    std::string Text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }

  private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) throw StoreError(std::string("cannot bind: ") + sqlite3_errmsg(_db));
        return *this;
    }
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Resets a statement when the scope ends, also on a throw.
struct Using {
    explicit Using(Statement& s) : statement(s) {}
    ~Using() { statement.Reset(); }
    Statement& statement;
};

}  // namespace

class SqliteStore::Connection {
  public:
    // The file must exist (the store makes it, with its permissions, before the first open).
    Connection(const fs::path& file, Sync sync) {
        int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 WalWriteJoiner());
        if (rc != SQLITE_OK) {
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError("cannot open " + file.string() + ": " + message);
        }
        // Another process (a board being created, a second server) may hold the write lock
        // for a moment.
        sqlite3_busy_timeout(_db, 5000);
        Exec("PRAGMA journal_mode=WAL");
        Exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        _statements.clear();
        sqlite3_close(_db);
    }

    // Instead of copying the log back itself after a commit, tells `due` once the log has
    // grown past `pages` pages.
    void HandCheckpointsTo(std::function<void()> due, int pages) {
        _checkpointDue = std::move(due);
        _checkpointPages = pages;
        sqlite3_wal_hook(
            _db,
            [](void* self, sqlite3*, const char*, int logPages) {
                auto* connection = static_cast<Connection*>(self);
                if (logPages >= connection->_checkpointPages) connection->_checkpointDue();
                return SQLITE_OK;
            },
            this);
    }

    // PASSIVE: copies what it can of the log back into the file without blocking writers or
    // readers. RESTART: copies all of it and waits (within the busy timeout) for readers to leave
    // the log, so the next writer starts it over from the beginning. A checkpoint that could not finish for a busy
    // reader or writer is no error: the next one goes on.
    void Checkpoint(int mode = SQLITE_CHECKPOINT_PASSIVE) {
        int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, mode, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            throw StoreError(std::string("checkpoint failed: ") + sqlite3_errmsg(_db));
    }

    void SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(_db, milliseconds); }
    // False while a transaction is open (one that failed to end leaves it open).
    bool Idle() const { return sqlite3_get_autocommit(_db) != 0; }

    void Exec(const char* sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(_db);
            sqlite3_free(error);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                throw StoreUnavailable("the store is locked by another writer: " + message);
            throw StoreError("store command failed: " + message);
        }
    }

    Statement& Get(const char* sql) {
        auto it = _statements.find(sql);
        // A literal is prepared on first use and shared afterwards, so two Using guards on the
        // same text must not overlap on one connection: the inner one would reset the outer one's
        // rows.
        if (it == _statements.end())
            it = _statements.emplace(sql, std::make_unique<Statement>(_db, sql)).first;
        return *it->second;
    }

    bool HasColumn(const char* table, const char* column) {
        Using q(Get("SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2"));
        q.statement.BindText(1, table).BindText(2, column);
        return q.statement.Step();
    }
    bool HasTable(const char* name) {
        Using q(Get("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"));
        q.statement.BindText(1, name);
        return q.statement.Step();
    }
    // Rows the last statement inserted or updated.
    int Changes() const { return sqlite3_changes(_db); }
    // A statement without rows (BEGIN, COMMIT), prepared once as the hot paths want.
    void Run(const char* sql) {
        Using q(Get(sql));
        while (q.statement.Step()) {
        }
    }
    // Changes when another connection (another server, this store's checkpoints) has
    // committed since this connection last read it.
    std::int64_t DataVersion() {
        Using q(Get("PRAGMA data_version"));
        return q.statement.Step() ? q.statement.Int(0) : -1;
    }
    // The board's change count (0 before its first upload).
    std::int64_t ChangeCount(std::int64_t board) {
        Using q(Get("SELECT count FROM board_changes WHERE board_id = ?1"));
        q.statement.Bind(1, board);
        return q.statement.Step() ? q.statement.Int(0) : 0;
    }
    bool HasPlayer(std::string_view player) {
        Using q(Get("SELECT 1 FROM players WHERE id = ?1"));
        q.statement.BindBlob(1, player);
        return q.statement.Step();
    }

  private:
    sqlite3* _db = nullptr;
    // Keyed by the SQL text's address: every statement is a literal.
    std::unordered_map<const char*, std::unique_ptr<Statement>> _statements;
    std::function<void()> _checkpointDue;
    int _checkpointPages = 1000;
};

// A pooled reader for one operation. A reader left inside a transaction (its end failed) is
// closed instead of going back to the pool, so the next operation starts clean.
class SqliteStore::ReaderLease {
  public:
    explicit ReaderLease(SqliteStore& store) : _store(store), _reader(store.TakeReader()) {}
    ~ReaderLease() {
        if (_reader->Idle()) _store.ReturnReader(std::move(_reader));
    }
    ReaderLease(const ReaderLease&) = delete;
    ReaderLease& operator=(const ReaderLease&) = delete;
    Connection& operator*() { return *_reader; }
    Connection* operator->() { return _reader.get(); }

  private:
    SqliteStore& _store;
    std::unique_ptr<Connection> _reader;
};

namespace {

// One read transaction for a scope: what it reads is seen at one moment.
template <class C>
class ReadTransaction {
  public:
    explicit ReadTransaction(C& c) : _c(c) { _c.Run("BEGIN"); }
    ~ReadTransaction() {
        try {
            _c.Run("COMMIT");
        } catch (const StoreError&) {
            // The lease closes a connection left in its transaction.
        }
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

  private:
    C& _c;
};

}  // namespace

struct SqliteStore::Pending {
    const EntryUpload* upload;
    Outcome outcome = Outcome::Done;
    std::int64_t changes = 0;
    std::exception_ptr error;
    bool finished = false;
};

SqliteStore::SqliteStore(const fs::path& file, Sync sync, bool create, std::int64_t logLimitBytes)
    : _file(file), _sync(sync), _logLimitBytes(logLimitBytes) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (!create)
            throw StoreError("no store at " + file.string() +
                             " (`mzleaderboard board create` makes one, or serve with --create)");
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        // Boards, player digests and entries are for the server alone; SQLite gives its log and
        // shared-memory files the permissions of this one.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            throw StoreError("cannot create " + file.string() + ": " +
                             std::generic_category().message(errno));
        if (fd >= 0) ::close(fd);
    }
    _writer = std::make_unique<Connection>(file, sync);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        throw StoreError("cannot read " + file.string() + ": " +
                         std::generic_category().message(errno));
    _fileDevice = info.st_dev;
    _fileInode = info.st_ino;
    // When SQLite starts the log over, it cuts a longer file back to this size.
    _writer->Exec(fmt::format("PRAGMA journal_size_limit={}", _logLimitBytes).c_str());
    // A checkpoint is asked for after a thousand pages (4 MB), or a quarter of a lower limit.
    _writer->HandCheckpointsTo(
        [this] {
            std::lock_guard lock(_checkpointMutex);
            _checkpointDue = true;
            _checkpointWanted.notify_one();
        },
        static_cast<int>(std::clamp<std::int64_t>(_logLimitBytes / 4 / 4096, 16, 1000)));
    _writer->Exec("BEGIN IMMEDIATE");
    try {
        _writer->Exec(kSchema);
        if (!_writer->HasColumn("boards", "min_score")) _writer->Exec(kAddScoreRange);
        _writer->Exec(kRankedIndex);
        if (!_writer->HasTable("tie_counts")) _writer->Exec(kScoreCounts);
        _writer->Exec("COMMIT");
        _writerDataVersion = _writer->DataVersion();
    } catch (...) {
        try {
            _writer->Exec("ROLLBACK");
        } catch (const StoreError&) {
        }
        throw;
    }
    _checkpointer = std::thread([this] { Checkpoints(); });
}

SqliteStore::~SqliteStore() {
    {
        std::lock_guard lock(_checkpointMutex);
        // Set under the mutex, so the thread cannot miss it between testing its condition and
        // going to sleep.
        _closing = true;
        _checkpointWanted.notify_one();
    }
    // The thread uses the mutex, the path and the sync mode, so it has to end before the members
    // are destroyed.
    if (_checkpointer.joinable()) _checkpointer.join();
}

bool SqliteStore::FileStillOurs() {
    struct stat info {};
    const bool same = ::stat(_file.c_str(), &info) == 0 &&
                      static_cast<std::uint64_t>(info.st_dev) == _fileDevice &&
                      static_cast<std::uint64_t>(info.st_ino) == _fileInode;
    if (!same && !_fileGone.exchange(true))
        engine::Log::Error(
            "the store file {} was deleted or replaced while serving: every request is answered "
            "503 until the server is restarted on the right file",
            _file.string());
    return same;
}

void SqliteStore::CheckFile() const {
    if (_fileGone)
        throw StoreUnavailable("the store file " + _file.string() +
                               " was deleted or replaced while serving");
}

void SqliteStore::Checkpoints() {
    std::unique_ptr<Connection> db;
    fs::path log = _file;
    log += "-wal";
    while (true) {
        bool due = false;
        {
            std::unique_lock lock(_checkpointMutex);
            _checkpointWanted.wait_for(lock, std::chrono::seconds(1),
                                       [&] { return _checkpointDue || _closing; });
            if (_closing) return;
            due = std::exchange(_checkpointDue, false);
        }
        if (!FileStillOurs()) return;
        std::error_code ec;
        const auto logBytes = fs::file_size(log, ec);
        const bool tooLong = !ec && logBytes > static_cast<std::uintmax_t>(_logLimitBytes);
        if (!due && !tooLong) continue;
        try {
            if (!db) {
                db = std::make_unique<Connection>(_file, _sync);
                // A checkpoint in the writer's turn holds writers back while it waits for
                // readers: not for long, it tries again a second later.
                db->SetBusyTimeout(200);
            }
            if (tooLong) {
                // Uploads keep appending, so the log never ends up wholly copied by itself and
                // would only grow; and they take SQLite's write lock back at once, so the
                // checkpoint could wait for it for ever. It copies what it can beside them, then
                // takes the writer's turn for the moment it needs to copy the rest, so the next
                // commit starts the log over from its beginning (where SQLite cuts the file back
                // to the limit). The file is written over rather than cut to nothing and grown
                // again: each upload's frames then land on blocks the file already has.
                db->Checkpoint();
                std::lock_guard writer(_writerMutex);
                db->Checkpoint(SQLITE_CHECKPOINT_RESTART);
            } else {
                db->Checkpoint();
            }
        } catch (const StoreError&) {
            // The next round asks again; the log only grows meanwhile.
            db.reset();
        }
    }
}

SqliteStore::Board SqliteStore::FindBoard(Connection& connection, std::string_view publicKey) {
    {
        std::lock_guard lock(_boardsMutex);
        auto it = _boards.find(std::string(publicKey));
        if (it != _boards.end()) return it->second;
    }
    Board board;
    {
        Using q(
            connection.Get("SELECT id, min_score, max_score FROM boards WHERE public_key = ?1"));
        q.statement.BindText(1, publicKey);
        if (!q.statement.Step()) return board;
        board.id = q.statement.Int(0);
        board.scores.min = static_cast<std::int32_t>(q.statement.Int(1));
        board.scores.max = static_cast<std::int32_t>(q.statement.Int(2));
    }
    std::lock_guard lock(_boardsMutex);
    _boards.emplace(std::string(publicKey), board);
    return board;
}

fs::path SqliteStore::DefaultPath() {
    return engine::DataFolder() / "leaderboard.db";
}

std::optional<std::string> SqliteStore::CreateBoard(std::string_view name, ScoreRange scores) {
    CheckFile();
    std::lock_guard lock(_writerMutex);
    while (true) {
        std::string key = NewToken();
        {
            Using q(_writer->Get(
                "INSERT INTO boards(public_key, name, created_at, min_score, max_score) "
                "SELECT ?1, ?2, ?3, ?4, ?5 WHERE NOT EXISTS (SELECT 1 FROM boards WHERE name = ?2) "
                "ON CONFLICT(public_key) DO NOTHING RETURNING id"));
            q.statement.BindText(1, key).BindText(2, name).Bind(3, UnixSeconds());
            q.statement.Bind(4, scores.min).Bind(5, scores.max);
            if (q.statement.Step()) {
                while (q.statement.Step()) {
                }
                return key;
            }
        }
        Using taken(_writer->Get("SELECT 1 FROM boards WHERE name = ?1"));
        taken.statement.BindText(1, name);
        if (taken.statement.Step()) return std::nullopt;
        // Otherwise the fresh key was taken: draw another.
    }
}

std::vector<BoardInfo> SqliteStore::Boards() {
    CheckFile();
    ReaderLease reader(*this);
    std::vector<BoardInfo> boards;
    Using q(reader->Get("SELECT name, public_key, min_score, max_score FROM boards ORDER BY id"));
    while (q.statement.Step())
        boards.push_back({q.statement.Text(0),
                          q.statement.Text(1),
                          {static_cast<std::int32_t>(q.statement.Int(2)),
                           static_cast<std::int32_t>(q.statement.Int(3))}});
    return boards;
}

void SqliteStore::AddPlayer(std::string_view player) {
    CheckFile();
    std::lock_guard lock(_writerMutex);
    Using q(_writer->Get("INSERT OR IGNORE INTO players(id, created_at) VALUES(?1, ?2)"));
    q.statement.BindBlob(1, player).Bind(2, UnixSeconds());
    q.statement.Step();
}

Outcome SqliteStore::Upload(const EntryUpload& upload, std::int64_t* changes) {
    CheckFile();
    Pending mine{&upload};
    std::unique_lock lock(_queueMutex);
    _queue.push_back(&mine);
    while (!mine.finished) {
        if (_committing) {
            _queueChanged.wait(lock);
            continue;
        }
        // Lead: commit everything queued so far, this upload included.
        std::vector<Pending*> batch;
        batch.swap(_queue);
        _committing = true;
        lock.unlock();
        {
            std::lock_guard writer(_writerMutex);
            CommitBatch(batch);
        }
        lock.lock();
        for (Pending* p : batch) p->finished = true;
        _committing = false;
        _queueChanged.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
    if (changes) *changes = mine.changes;
    return mine.outcome;
}

std::int64_t SqliteStore::NextUploadOrder() {
    std::int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    // With 1000 given last, a clock reading of 990 gives 1001 and one of 1500 gives 1500; a second
    // call in that same microsecond gives 1501.
    _lastUploadOrder = std::max(now, _lastUploadOrder + 1);
    return _lastUploadOrder;
}

void SqliteStore::CommitBatch(const std::vector<Pending*>& batch) {
    Connection& db = *_writer;
    // A lone upload is one statement and commits by itself; a batch shares one transaction.
    // Either way the triggers raise the board's change count with the entry.
    const bool shared = batch.size() > 1;
    try {
        if (shared) db.Run("BEGIN IMMEDIATE");
        try {
            for (Pending* p : batch) {
                const EntryUpload& u = *p->upload;
                const std::int64_t seq = NextUploadOrder();
                Board board = FindBoard(db, u.publicKey);
                if (board.id == 0) {
                    p->outcome = Outcome::UnknownBoard;
                    continue;
                }
                if (!board.scores.Contains(u.score)) {
                    p->outcome = Outcome::ScoreOutOfRange;
                    continue;
                }
                // The player's check is part of the statement, so a lone upload is one statement.
                Using q(
                    db.Get("INSERT INTO entries(board_id, player, username, score, extra, seq) "
                           "SELECT ?1, ?2, ?3, ?4, ?5, ?6 WHERE EXISTS "
                           "(SELECT 1 FROM players WHERE id = ?2) "
                           "ON CONFLICT(board_id, player) DO UPDATE SET "
                           "username = excluded.username, extra = excluded.extra, "
                           "seq = CASE WHEN entries.score = excluded.score THEN entries.seq "
                           "ELSE excluded.seq END, "
                           "score = excluded.score"));
                q.statement.Bind(1, board.id).BindBlob(2, u.player).BindText(3, u.username);
                q.statement.Bind(4, u.score).BindText(5, u.extra).Bind(6, seq);
                q.statement.Step();
                if (db.Changes() == 0) {
                    p->outcome = Outcome::UnknownPlayer;
                    continue;
                }
                p->outcome = Outcome::Done;
                // Inside the batch's transaction the count read is this upload's. A lone upload
                // has committed already: its count is known only when no other connection
                // committed since the writer last looked (else it stays 0: unknown).
                const std::int64_t count = db.ChangeCount(board.id);
                const std::int64_t version = db.DataVersion();
                if (shared || version == _writerDataVersion) p->changes = count;
                _writerDataVersion = version;
            }
            if (shared) db.Run("COMMIT");
        } catch (...) {
            if (!shared) throw;
            try {
                db.Exec("ROLLBACK");
            } catch (const StoreError&) {
            }
            throw;
        }
    } catch (...) {
        auto error = std::current_exception();
        for (Pending* p : batch) p->error = error;
    }
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::TakeReader() {
    {
        std::lock_guard lock(_readersMutex);
        if (!_readers.empty()) {
            auto reader = std::move(_readers.back());
            _readers.pop_back();
            return reader;
        }
    }
    // Opened outside the mutex, so other fetches can use the pool meanwhile. Nobody waits for a
    // reader: the pool grows up to the largest number of fetches that ran at once.
    return std::make_unique<Connection>(_file, _sync);
}

void SqliteStore::ReturnReader(std::unique_ptr<Connection> reader) {
    std::lock_guard lock(_readersMutex);
    _readers.push_back(std::move(reader));
}

TopEntries SqliteStore::Top(std::string_view publicKey, std::string_view player, bool ascending,
                            int limit) {
    CheckFile();
    ReaderLease reader(*this);
    TopEntries result;
    ReadTransaction transaction(*reader);
    Board board = FindBoard(*reader, publicKey);
    if (board.id == 0) {
        result.outcome = Outcome::UnknownBoard;
    } else if (!reader->HasPlayer(player)) {
        result.outcome = Outcome::UnknownPlayer;
    } else {
        result.changes = reader->ChangeCount(board.id);
        Using q(reader->Get(
            ascending ? "SELECT username, score, extra, player FROM entries WHERE board_id = ?1 "
                        "ORDER BY score ASC, seq ASC LIMIT ?2"
                      : "SELECT username, score, extra, player FROM entries WHERE board_id = ?1 "
                        "ORDER BY score DESC, seq ASC LIMIT ?2"));
        q.statement.Bind(1, board.id).Bind(2, limit);
        result.entries.reserve(static_cast<std::size_t>(std::max(limit, 0)));
        result.players.reserve(static_cast<std::size_t>(std::max(limit, 0)));
        std::int32_t rank = 0;
        while (q.statement.Step()) {
            result.entries.push_back({q.statement.Text(0),
                                      static_cast<std::int32_t>(q.statement.Int(1)), ++rank,
                                      q.statement.Text(2)});
            result.players.push_back(q.statement.Blob(3));
        }
    }
    return result;
}

BoardChanges SqliteStore::Changes(std::string_view publicKey, std::string_view player) {
    CheckFile();
    ReaderLease reader(*this);
    BoardChanges result;
    ReadTransaction transaction(*reader);
    Board board = FindBoard(*reader, publicKey);
    if (board.id == 0)
        result.outcome = Outcome::UnknownBoard;
    else if (!reader->HasPlayer(player))
        result.outcome = Outcome::UnknownPlayer;
    else
        result.count = reader->ChangeCount(board.id);
    return result;
}

OwnEntry SqliteStore::Rank(std::string_view publicKey, std::string_view player, bool ascending) {
    CheckFile();
    ReaderLease reader(*this);
    OwnEntry result;
    ReadTransaction transaction(*reader);
    Board board = FindBoard(*reader, publicKey);
    if (board.id == 0) {
        result.outcome = Outcome::UnknownBoard;
        return result;
    }
    if (!reader->HasPlayer(player)) {
        result.outcome = Outcome::UnknownPlayer;
        return result;
    }
    std::int64_t seq = 0;
    {
        Using q(
            reader->Get("SELECT username, score, extra, seq FROM entries "
                        "WHERE board_id = ?1 AND player = ?2"));
        q.statement.Bind(1, board.id).BindBlob(2, player);
        if (!q.statement.Step()) {
            result.outcome = Outcome::NoEntry;
            return result;
        }
        result.entry.Username = q.statement.Text(0);
        result.entry.Score = static_cast<std::int32_t>(q.statement.Int(1));
        result.entry.Extra = q.statement.Text(2);
        seq = q.statement.Int(3);
    }
    std::int64_t ahead = 0;
    {
        Using q(reader->Get(ascending ? kAheadAscending : kAheadDescending));
        q.statement.Bind(1, board.id).Bind(2, result.entry.Score);
        if (q.statement.Step()) ahead = q.statement.Int(0);
    }
    {
        // Equal scores reached earlier are ahead in both orders.
        Using q(reader->Get(kTiesAhead));
        q.statement.Bind(1, board.id).Bind(2, result.entry.Score).Bind(3, seq);
        if (q.statement.Step()) ahead += q.statement.Int(0);
    }
    result.entry.Rank = static_cast<std::int32_t>(
        std::min<std::int64_t>(ahead + 1, std::numeric_limits<std::int32_t>::max()));
    return result;
}

}  // namespace mz::server
