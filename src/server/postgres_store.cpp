/*
 * Keeps boards, players and entries in PostgreSQL and lends pooled connections to server threads.
 * An operation runs inside WithRetry(), builds a Lease that gets a Connection from Take(), calls a
 * prepared statement by name through Run() and reads the rows; the Lease's destructor hands the
 * connection back through Give(). `_mutex` guards `_idle` and `_open`, and `_returned` wakes
 * threads waiting for a slot.
 */
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <array>
#include <cstdlib>
#include <string>

#include "server/identity.h"

namespace mz::server {

namespace {

// The advisory lock makes processes that start together take turns, because concurrent CREATE ...
// IF NOT EXISTS can still collide; COMMIT frees it. The two indexes match the orders of the two
// top statements, both with seq ascending, so the earlier of two equal scores comes first in
// either direction.
constexpr const char* kSchema = R"sql(
SET client_min_messages TO warning;
BEGIN;
SELECT pg_advisory_xact_lock(7234501);
CREATE TABLE IF NOT EXISTS boards(
    id BIGSERIAL PRIMARY KEY,
    public_key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE TABLE IF NOT EXISTS players(
    id BYTEA PRIMARY KEY,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now());
CREATE SEQUENCE IF NOT EXISTS entry_seq;
CREATE TABLE IF NOT EXISTS entries(
    board_id BIGINT NOT NULL REFERENCES boards(id),
    player BYTEA NOT NULL REFERENCES players(id),
    username TEXT NOT NULL,
    score INTEGER NOT NULL,
    extra TEXT NOT NULL,
    seq BIGINT NOT NULL,
    PRIMARY KEY(board_id, player));
CREATE INDEX IF NOT EXISTS entries_ascending ON entries(board_id, score, seq);
CREATE INDEX IF NOT EXISTS entries_descending ON entries(board_id, score DESC, seq);
COMMIT;
)sql";

// Prepared once per connection, by name.
struct Prepared {
    const char* name;
    const char* sql;
};
// In "upload", joining b and p gives no row when either is missing, so nothing is inserted or
// returned. An unchanged score keeps its seq: an entry at 50 with seq 7 that uploads 50 again
// stays at 7, while uploading 60 takes the new number and goes behind earlier 60s.
constexpr std::array kStatements{
    Prepared{"create_board",
             "INSERT INTO boards(public_key, name) VALUES($1, $2) "
             "ON CONFLICT(public_key) DO NOTHING RETURNING id"},
    Prepared{"boards", "SELECT name, public_key FROM boards ORDER BY id"},
    Prepared{"add_player", "INSERT INTO players(id) VALUES($1) ON CONFLICT DO NOTHING"},
    Prepared{"board_known", "SELECT 1 FROM boards WHERE public_key = $1"},
    Prepared{"upload",
             "WITH b AS (SELECT id FROM boards WHERE public_key = $1), "
             "p AS (SELECT id FROM players WHERE id = $2) "
             "INSERT INTO entries(board_id, player, username, score, extra, seq) "
             "SELECT b.id, p.id, $3, $4, $5, nextval('entry_seq') FROM b, p "
             "ON CONFLICT(board_id, player) DO UPDATE SET "
             "username = EXCLUDED.username, extra = EXCLUDED.extra, "
             "seq = CASE WHEN entries.score = EXCLUDED.score THEN entries.seq "
             "ELSE EXCLUDED.seq END, "
             "score = EXCLUDED.score RETURNING 1"},
    // The board, whether the player is known, and the rows, in one snapshot and one round trip;
    // the first row always comes, with empty entry columns when there is nothing to list.
    Prepared{"top_descending",
             "WITH b AS (SELECT id FROM boards WHERE public_key = $1), "
             "p AS (SELECT EXISTS(SELECT 1 FROM players WHERE id = $2) AS known) "
             "SELECT (SELECT id FROM b), (SELECT known FROM p), e.username, e.score, e.extra "
             "FROM (SELECT 1) AS one LEFT JOIN LATERAL ("
             "SELECT username, score, extra FROM entries "
             "WHERE board_id = (SELECT id FROM b) AND (SELECT known FROM p) "
             "ORDER BY score DESC, seq ASC LIMIT $3) AS e ON true"},
    Prepared{"top_ascending",
             "WITH b AS (SELECT id FROM boards WHERE public_key = $1), "
             "p AS (SELECT EXISTS(SELECT 1 FROM players WHERE id = $2) AS known) "
             "SELECT (SELECT id FROM b), (SELECT known FROM p), e.username, e.score, e.extra "
             "FROM (SELECT 1) AS one LEFT JOIN LATERAL ("
             "SELECT username, score, extra FROM entries "
             "WHERE board_id = (SELECT id FROM b) AND (SELECT known FROM p) "
             "ORDER BY score ASC, seq ASC LIMIT $3) AS e ON true"},
};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A type of its own so that WithRetry() repeats only lost connections; to the service it is still
// a StoreError.
class ConnectionLost : public StoreError {
public:
    using StoreError::StoreError;
};

// One statement parameter: text, or raw bytes (the player digest).
struct Param {
    std::string_view value;
    // A digest may contain zero bytes, so it travels with its length instead of as a C string.
    bool binary = false;
};

}  // namespace

class PostgresStore::Connection {
public:
    explicit Connection(const std::string& connectionString) {
        _conn = PQconnectdb(connectionString.c_str());
        if (PQstatus(_conn) != CONNECTION_OK) {
            // Copied before PQfinish(), which frees the message. The destructor does not run when
            // the constructor throws, so the connection is closed here.
            std::string message = PQerrorMessage(_conn);
            PQfinish(_conn);
            throw StoreError("cannot connect to PostgreSQL: " + Trim(message));
        }
    }
    ~Connection() { PQfinish(_conn); }

    void Prepare() {
        for (const Prepared& p : kStatements) {
            // With no parameter types given, the server infers them, so numbers can be sent as
            // text. Prepared statements belong to one session, so every new connection needs this.
            Result r(PQprepare(_conn, p.name, p.sql, 0, nullptr));
            Check(r.get(), PGRES_COMMAND_OK);
        }
    }

    void Script(const char* sql) {
        Result r(PQexec(_conn, sql));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK &&
            PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            std::string message = PQresultErrorMessage(r.get());
            // A failure after BEGIN leaves the transaction open but aborted; ROLLBACK ends it and
            // frees the advisory lock.
            Result rollback(PQexec(_conn, "ROLLBACK"));
            throw StoreError("PostgreSQL schema setup failed: " + Trim(message));
        }
    }

    Result Run(const char* name, std::initializer_list<Param> params) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        std::vector<std::string> copies;  // text values need a terminating NUL
        // `values` points into these strings. Without the reserve, growth would move them and
        // leave pointers to short strings, which are stored inside the object, dangling.
        copies.reserve(params.size());
        for (const Param& p : params) {
            copies.emplace_back(p.value);
            values.push_back(copies.back().c_str());
            lengths.push_back(static_cast<int>(p.value.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        // The last 0 asks for results as text, which is why Top() compares with "t" and calls
        // atoi.
        Result r(PQexecPrepared(_conn, name, static_cast<int>(values.size()), values.data(),
                                lengths.data(), formats.data(), 0));
        Check(r.get(), PGRES_TUPLES_OK);
        return r;
    }

    bool Broken() const { return PQstatus(_conn) != CONNECTION_OK; }

private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    void Check(PGresult* r, ExecStatusType wanted) {
        auto status = PQresultStatus(r);
        // Either success status passes: add_player returns no rows and so gives PGRES_COMMAND_OK,
        // although Run() asks for PGRES_TUPLES_OK. A null result reads as PGRES_FATAL_ERROR and
        // goes on to the throws.
        if (status == wanted || status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        if (Broken())
            throw ConnectionLost("PostgreSQL connection lost: " + Trim(PQerrorMessage(_conn)));
        throw StoreError("PostgreSQL statement failed: " +
                         Trim(r ? PQresultErrorMessage(r) : PQerrorMessage(_conn)));
    }
    PGconn* _conn = nullptr;
};

// A pooled connection for one operation; a connection found broken is dropped, not returned.
class PostgresStore::Lease {
public:
    // If Take() throws, the destructor never runs, so Take() undoes its own count. Hold one Lease
    // per operation: with a pool of one, a second would wait forever.
    explicit Lease(PostgresStore& store) : _store(store), _connection(store.Take()) {}
    ~Lease() {
        if (_connection && !_connection->Broken()) _store.Give(std::move(_connection));
        else _store.Give(nullptr);
    }
    Connection* operator->() { return _connection.get(); }

private:
    PostgresStore& _store;
    std::unique_ptr<Connection> _connection;
};

namespace {

// Runs an operation; when it failed because the connection was lost (the database restarted,
// an idle connection was cut), once more on a fresh connection. Every operation here is safe
// to repeat: uploads and new players are upserts.
template <class F>
auto WithRetry(F&& operation) {
    try {
        return operation();
    } catch (const ConnectionLost&) {
        // The failed attempt's Lease is already destroyed here, so its slot is free again. A
        // second failure goes to the caller.
        return operation();
    }
}

}  // namespace

// The limit is at least 1, or Take() could wait forever. The schema comes before Prepare(), whose
// statements name its tables. This connection bypasses Take(), so `_open` is set by hand.
PostgresStore::PostgresStore(std::string connectionString, int maxConnections)
    : _connectionString(std::move(connectionString)), _maxConnections(std::max(maxConnections, 1)) {
    auto first = std::make_unique<Connection>(_connectionString);
    first->Script(kSchema);
    first->Prepare();
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(first));
    _open = 1;
}

// Defaulted here because deleting a Connection needs its full type, which the header only
// declares.
PostgresStore::~PostgresStore() = default;

std::string PostgresStore::Describe(const std::string& connectionString) {
    char* error = nullptr;
    // Options absent from the string keep a null value. "host=db1 port=5433 dbname=scores" gives
    // "database scores on db1:5433".
    PQconninfoOption* options = PQconninfoParse(connectionString.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "(unreadable connection string)";
    }
    std::string host, port, db;
    for (auto* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        std::string_view k = o->keyword;
        if (k == "host") host = o->val;
        if (k == "port") port = o->val;
        if (k == "dbname") db = o->val;
    }
    PQconninfoFree(options);
    return "database " + (db.empty() ? std::string("(default)") : db) + " on " +
           (host.empty() ? std::string("the default host") : host) +
           (port.empty() ? std::string() : ":" + port);
}

std::unique_ptr<PostgresStore::Connection> PostgresStore::Take() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [&] { return !_idle.empty() || _open < _maxConnections; });
    if (!_idle.empty()) {
        auto c = std::move(_idle.back());
        _idle.pop_back();
        return c;
    }
    // `_open` counts idle, lent and still connecting ones. The slot is claimed before unlocking,
    // so other threads cannot exceed the limit, yet can still give connections back during a slow
    // connect.
    ++_open;
    lock.unlock();
    try {
        auto c = std::make_unique<Connection>(_connectionString);
        c->Prepare();
        return c;
    } catch (...) {
        lock.lock();
        // Frees the claimed slot and wakes a waiter, which could otherwise sleep on although there
        // is room to connect.
        --_open;
        _returned.notify_one();
        throw;
    }
}

void PostgresStore::Give(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_mutex);
    if (connection)
        _idle.push_back(std::move(connection));
    else
        --_open;
    _returned.notify_one();
}

std::string PostgresStore::CreateBoard(std::string_view name) {
    // A key already taken inserts nothing and returns no row, so the loop draws another.
    while (true) {
        std::string key = NewToken();
        bool made = WithRetry([&] {
            Lease c(*this);
            return PQntuples(c->Run("create_board", {{key}, {name}}).get()) == 1;
        });
        if (made) return key;
    }
}

std::vector<BoardInfo> PostgresStore::Boards() {
    return WithRetry([&] {
        Lease c(*this);
        Result r = c->Run("boards", {});
        std::vector<BoardInfo> boards;
        for (int i = 0; i < PQntuples(r.get()); ++i)
            boards.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1)});
        return boards;
    });
}

void PostgresStore::AddPlayer(std::string_view player) {
    WithRetry([&] {
        Lease c(*this);
        c->Run("add_player", {{player, true}});
    });
}

Outcome PostgresStore::Upload(const EntryUpload& u) {
    std::string score = std::to_string(u.score);
    return WithRetry([&] {
        Lease c(*this);
        Result r = c->Run("upload",
                          {{u.publicKey}, {u.player, true}, {u.username}, {score}, {u.extra}});
        // Insert and update both return one row. With none, the board is looked up first, so when
        // both are missing the answer is UnknownBoard.
        if (PQntuples(r.get()) == 1) return Outcome::Done;
        Result board = c->Run("board_known", {{u.publicKey}});
        return PQntuples(board.get()) == 0 ? Outcome::UnknownBoard : Outcome::UnknownPlayer;
    });
}

TopEntries PostgresStore::Top(std::string_view publicKey, std::string_view player, bool ascending,
                              int limit) {
    std::string count = std::to_string(limit);
    return WithRetry([&] {
        Lease c(*this);
        Result r = c->Run(ascending ? "top_ascending" : "top_descending",
                          {{publicKey}, {player, true}, {count}});
        TopEntries top;
        PGresult* rows = r.get();
        // The board id is null when no board has this key; it is tested before the player flag, so
        // an unknown board wins.
        if (PQntuples(rows) == 0 || PQgetisnull(rows, 0, 0)) {
            top.outcome = Outcome::UnknownBoard;
        } else if (std::string_view(PQgetvalue(rows, 0, 1)) != "t") {
            top.outcome = Outcome::UnknownPlayer;
        } else {
            std::int32_t rank = 0;
            for (int i = 0; i < PQntuples(rows); ++i) {
                // Username is NOT NULL in the table, so a null marks the lone row of an empty
                // board, which answers Done with no entries. Ranks count rows: scores 90, 90, 70
                // get 1, 2, 3.
                if (PQgetisnull(rows, i, 2)) continue;
                top.entries.push_back({PQgetvalue(rows, i, 2),
                                       static_cast<std::int32_t>(std::atoi(PQgetvalue(rows, i, 3))),
                                       ++rank, PQgetvalue(rows, i, 4)});
            }
        }
        return top;
    });
}

}  // namespace mz::server
