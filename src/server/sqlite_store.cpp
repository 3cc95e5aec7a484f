/*
 * Keeps boards, players and entries in SQLite through one writer connection, a pool of readers and
 * a further connection for the checkpoint thread. An upload is queued; a thread that finds no
 * commit running takes the whole queue, commits it under the writer mutex and wakes the others
 * with their outcomes. The queue mutex is released before the writer mutex is taken, so uploads
 * can queue up during a commit. A fetch borrows a reader and returns it when done. A commit that
 * leaves the log long raises a flag that wakes the checkpoint thread.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/data_folder.h"
#include "server/identity.h"
#include "server/wal_write_joiner.h"

namespace mz::server {

namespace fs = std::filesystem;

namespace {

// IF NOT EXISTS lets this run at each open without touching existing tables. Both indexes keep seq
// ascending and differ in the direction of score, matching the two ORDER BY clauses in Top, so the
// first rows come straight from an index. One index read backwards would put the ties in reverse.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS boards(
    id INTEGER PRIMARY KEY,
    public_key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    created_at INTEGER NOT NULL);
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
CREATE INDEX IF NOT EXISTS entries_descending ON entries(board_id, score DESC, seq);
)sql";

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
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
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
        // Copied before the reset, because later calls on the connection may overwrite SQLite's
        // message.
        std::string message = sqlite3_errmsg(_db);
        sqlite3_reset(_stmt);
        throw StoreError("store statement failed: " + message);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        // The text is asked for before its byte count, so the count is that of the UTF-8 form. A
        // NULL column gives a null pointer and becomes an empty string.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    void Reset() {
        // A statement left on a row would hold its read snapshot open. The return code only
        // repeats an error that Step has already thrown, so it is not checked.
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

// One SQLite handle with its prepared statements. NOMUTEX turns off SQLite's own locking of the
// handle, so one thread at a time may use it: the writer under _writerMutex, a reader while it is
// out of the pool, the checkpoint connection on its own thread.
class SqliteStore::Connection {
  public:
    Connection(const fs::path& file, Sync sync) {
        // A null last argument makes SQLite use its default system layer.
        int rc = sqlite3_open_v2(file.c_str(), &_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 WalWriteJoiner());
        if (rc != SQLITE_OK) {
            // A failed open normally still yields a handle, which carries the message and has to
            // be closed here, as the destructor does not run after a throw.
            std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError("cannot open " + file.string() + ": " + message);
        }
        // Another process (a board being created, a second server) may hold the write lock
        // for a moment.
        sqlite3_busy_timeout(_db, 5000);
        // The timeout is set first because switching a new file to WAL needs locks too. WAL mode
        // stays in the file; the other two settings belong to a connection, so they are made for
        // each one.
        Exec("PRAGMA journal_mode=WAL");
        Exec(sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
    }
    ~Connection() {
        // sqlite3_close refuses a handle that still has unfinalized statements, so they go first.
        _statements.clear();
        sqlite3_close(_db);
    }

    // Instead of copying the log back itself after a commit, tells `due` once the log has
    // grown past a thousand pages.
    void HandCheckpointsTo(std::function<void()> due) {
        // SQLite's automatic checkpoint is itself a WAL hook, so installing this one switches it
        // off for the connection. The hook keeps `this`, so the Connection must stay at its
        // address.
        _checkpointDue = std::move(due);
        sqlite3_wal_hook(
            _db,
            [](void* self, sqlite3*, const char*, int pages) {
                // `pages` is the length of the whole log, not of this commit, so later commits
                // call again while the log stays long. The call runs inside the commit, on the
                // committing thread.
                if (pages >= 1000) static_cast<Connection*>(self)->_checkpointDue();
                return SQLITE_OK;
            },
            this);
    }

    // Copies what it can of the log back into the file without blocking writers or readers.
    void Checkpoint() {
        int rc =
            sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        // Busy is no failure: frames that were not copied stay readable in the log, and a later
        // commit asks again.
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            throw StoreError(std::string("checkpoint failed: ") + sqlite3_errmsg(_db));
    }

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(_db);
            // SQLite allocated this message, so it is freed by SQLite once copied; freeing null
            // does nothing.
            sqlite3_free(error);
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

    // The board's row id, or 0 when no board has this key.
    std::int64_t BoardId(std::string_view publicKey) {
        // SQLite numbers rows from 1 by itself, which leaves 0 free to mean none.
        Using q(Get("SELECT id FROM boards WHERE public_key = ?1"));
        q.statement.BindText(1, publicKey);
        return q.statement.Step() ? q.statement.Int(0) : 0;
    }
    // Rows the last statement inserted or updated.
    int Changes() const { return sqlite3_changes(_db); }
    bool HasPlayer(std::string_view player) {
        Using q(Get("SELECT 1 FROM players WHERE id = ?1"));
        q.statement.BindBlob(1, player);
        return q.statement.Step();
    }

  private:
    sqlite3* _db = nullptr;
    // Keyed by the SQL text's address: every statement is a literal.
    std::unordered_map<const char*, std::unique_ptr<Statement>> _statements;
    // Empty on readers and on the checkpoint connection, which install no hook.
    std::function<void()> _checkpointDue;
};

// An upload waiting for its commit. It lives on the stack of the Upload call that queued it, so
// that call must not return before `finished` is set. The leading thread writes `outcome` and
// `error` without the queue mutex; setting `finished` under that mutex makes them visible to the
// waiter.
struct SqliteStore::Pending {
    const EntryUpload* upload;
    Outcome outcome = Outcome::Done;
    std::exception_ptr error;
    bool finished = false;
};

SqliteStore::SqliteStore(const fs::path& file, Sync sync) : _file(file), _sync(sync) {
    std::error_code ec;
    // An error here is not reported; if the folder is really missing, opening the file throws
    // StoreError.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    _writer = std::make_unique<Connection>(file, sync);
    _writer->HandCheckpointsTo([this] {
        std::lock_guard lock(_checkpointMutex);
        // The flag outlasts the notification, so a request made before the thread starts or while
        // it is busy is still seen.
        _checkpointDue = true;
        _checkpointWanted.notify_one();
    });
    // Takes the write lock at once, so two processes opening a new file create the tables one
    // after the other.
    _writer->Exec("BEGIN IMMEDIATE");
    try {
        _writer->Exec(kSchema);
        _writer->Exec("COMMIT");
    } catch (...) {
        try {
            _writer->Exec("ROLLBACK");
        } catch (const StoreError&) {
        }
        // A failed rollback is swallowed above so that the first error is the one reported.
        throw;
    }
    // Started last: a throw further up then leaves no running thread, whose std::thread would end
    // the process when destroyed.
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

void SqliteStore::Checkpoints() {
    std::unique_ptr<Connection> db;
    while (true) {
        {
            std::unique_lock lock(_checkpointMutex);
            _checkpointWanted.wait(lock, [&] { return _checkpointDue || _closing; });
            // Closing wins over a pending request; what is still in the log remains part of the
            // database.
            if (_closing) return;
            // Cleared before the copy, so a commit during the copy triggers another round.
            // Requests that pile up merge into one.
            _checkpointDue = false;
        }
        try {
            if (!db) db = std::make_unique<Connection>(_file, _sync);
            db->Checkpoint();
        } catch (const StoreError&) {
            // The next commit asks again; the log only grows meanwhile.
            db.reset();
        }
    }
}

// Serves the writer and the readers from one cache. The mutex is not held during the query, so two
// threads may look up the same key; both find the same id and the second emplace changes nothing.
// Unknown keys are not cached, so a board created later, even by another process, is found.
std::int64_t SqliteStore::BoardId(Connection& connection, std::string_view publicKey) {
    {
        std::lock_guard lock(_boardsMutex);
        auto it = _boardIds.find(std::string(publicKey));
        if (it != _boardIds.end()) return it->second;
    }
    std::int64_t id = connection.BoardId(publicKey);
    if (id != 0) {
        std::lock_guard lock(_boardsMutex);
        _boardIds.emplace(std::string(publicKey), id);
    }
    return id;
}

fs::path SqliteStore::DefaultPath() {
    return engine::DataFolder() / "leaderboard.db";
}

std::string SqliteStore::CreateBoard(std::string_view name) {
    std::lock_guard lock(_writerMutex);
    // A key that is already taken inserts nothing and returns no row, so the loop tries again with
    // a new token.
    while (true) {
        std::string key = NewToken();
        Using q(
            _writer->Get("INSERT INTO boards(public_key, name, created_at) VALUES(?1, ?2, ?3) "
                         "ON CONFLICT(public_key) DO NOTHING RETURNING id"));
        q.statement.BindText(1, key).BindText(2, name).Bind(3, UnixSeconds());
        if (q.statement.Step()) {
            // Running the statement to its end also completes its automatic commit; an error there
            // throws before the key is handed out.
            while (q.statement.Step()) {
            }
            return key;
        }
    }
}

std::vector<BoardInfo> SqliteStore::Boards() {
    auto reader = TakeReader();
    std::vector<BoardInfo> boards;
    {
        // The inner scope resets the statement before the reader goes back to the pool, where
        // another thread may pick it up. On a throw the reader is closed instead of returned.
        Using q(reader->Get("SELECT name, public_key FROM boards ORDER BY id"));
        while (q.statement.Step()) boards.push_back({q.statement.Text(0), q.statement.Text(1)});
    }
    ReturnReader(std::move(reader));
    return boards;
}

void SqliteStore::AddPlayer(std::string_view player) {
    std::lock_guard lock(_writerMutex);
    // Adding a known player again is no error and keeps the first created_at.
    Using q(_writer->Get("INSERT OR IGNORE INTO players(id, created_at) VALUES(?1, ?2)"));
    q.statement.BindBlob(1, player).Bind(2, UnixSeconds());
    q.statement.Step();
}

Outcome SqliteStore::Upload(const EntryUpload& upload) {
    Pending mine{&upload};
    std::unique_lock lock(_queueMutex);
    _queue.push_back(&mine);
    while (!mine.finished) {
        // After waking, this upload is either finished or still queued, and then the first thread
        // to get here leads. If A commits alone while B and C queue up, one of those two commits
        // both and the other only waits.
        if (_committing) {
            _queueChanged.wait(lock);
            continue;
        }
        // Lead: commit everything queued so far, this upload included.
        std::vector<Pending*> batch;
        batch.swap(_queue);
        // Admits one leader at a time, so batches commit in the order they were taken from the
        // queue.
        _committing = true;
        lock.unlock();
        {
            std::lock_guard writer(_writerMutex);
            // Failures come back through the Pending entries; an exception passing through here
            // would leave _committing set and the others waiting for good.
            CommitBatch(batch);
        }
        lock.lock();
        // These entries lie on other threads' stacks. Their owners may return as soon as the mutex
        // is free, so the batch must not be touched after that.
        for (Pending* p : batch) p->finished = true;
        _committing = false;
        _queueChanged.notify_all();
    }
    if (mine.error) std::rethrow_exception(mine.error);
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
    const bool shared = batch.size() > 1;
    try {
        // A plain BEGIN would start as a reader at the first lookup, and turning into a writer
        // fails without waiting if another process has committed since. IMMEDIATE waits for the
        // lock here, within the busy timeout.
        if (shared) db.Exec("BEGIN IMMEDIATE");
        try {
            for (Pending* p : batch) {
                const EntryUpload& u = *p->upload;
                const std::int64_t seq = NextUploadOrder();
                std::int64_t board = BoardId(db, u.publicKey);
                if (board == 0) {
                    p->outcome = Outcome::UnknownBoard;
                    // An unknown board fails only its own upload; the rest of the batch still
                    // commits. The order number it used up leaves a harmless gap.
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
                // The update's expressions read the old row, so the CASE compares the old score
                // with the new one. A player who sends 50 again keeps their place among the 50s;
                // one who goes from 50 to 60 takes the new seq and ranks behind the earlier 60s. A
                // lower score replaces a higher one too.
                q.statement.Bind(1, board).BindBlob(2, u.player).BindText(3, u.username);
                q.statement.Bind(4, u.score).BindText(5, u.extra).Bind(6, seq);
                q.statement.Step();
                // An insert and an update both count as one change, even when the values are the
                // same. Zero means the EXISTS test left no row to insert.
                p->outcome = db.Changes() > 0 ? Outcome::Done : Outcome::UnknownPlayer;
            }
            if (shared) db.Exec("COMMIT");
        } catch (...) {
            // A lone statement that fails is undone by SQLite itself, so there is no transaction
            // to roll back.
            if (!shared) throw;
            try {
                db.Exec("ROLLBACK");
            } catch (const StoreError&) {
            }
            throw;
        }
    } catch (...) {
        auto error = std::current_exception();
        // The rollback undid the whole batch, so every waiter gets the error, including those
        // whose outcome was already set; Upload looks at the error first.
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
    auto reader = TakeReader();
    TopEntries result;
    {
        // One read transaction: the board, the player and the rows are seen at one moment.
        reader->Exec("BEGIN");
        // Ends the transaction on a throw as well. The statement guard below sits in an inner
        // block, so it is reset before this COMMIT runs.
        struct End {
            Connection& c;
            ~End() {
                try {
                    c.Exec("COMMIT");
                } catch (const StoreError&) {
                }
            }
        } end{*reader};
        // BEGIN alone fixes no snapshot; the first SELECT does. That is this lookup, or the player
        // check when the board's id is cached.
        std::int64_t board = BoardId(*reader, publicKey);
        if (board == 0) {
            result.outcome = Outcome::UnknownBoard;
        } else if (!reader->HasPlayer(player)) {
            result.outcome = Outcome::UnknownPlayer;
        } else {
            Using q(reader->Get(
                ascending ? "SELECT username, score, extra FROM entries WHERE board_id = ?1 "
                            "ORDER BY score ASC, seq ASC LIMIT ?2"
                          : "SELECT username, score, extra FROM entries WHERE board_id = ?1 "
                            "ORDER BY score DESC, seq ASC LIMIT ?2"));
            // SQLite takes a negative LIMIT as no limit; 0 gives no rows.
            q.statement.Bind(1, board).Bind(2, limit);
            std::int32_t rank = 0;
            while (q.statement.Step()) {
                // Ranks are plain positions, so ties get different ones: scores 90, 90, 80 rank 1,
                // 2, 3, with the lower seq first.
                result.entries.push_back({q.statement.Text(0),
                                          static_cast<std::int32_t>(q.statement.Int(1)), ++rank,
                                          q.statement.Text(2)});
            }
        }
    }
    ReturnReader(std::move(reader));
    return result;
}

}  // namespace mz::server
