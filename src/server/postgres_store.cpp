#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string>

#include "server/identity.h"

namespace mz::server {

namespace {

constexpr const char* kSchema = R"sql(
SET client_min_messages TO warning;
BEGIN;
SELECT pg_advisory_xact_lock(7234501);
CREATE TABLE IF NOT EXISTS boards(
    id BIGSERIAL PRIMARY KEY,
    public_key TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    created_at TIMESTAMPTZ NOT NULL DEFAULT now());
-- Boards made before scores had a range get the default range.
ALTER TABLE boards ADD COLUMN IF NOT EXISTS min_score INTEGER NOT NULL DEFAULT 0;
ALTER TABLE boards ADD COLUMN IF NOT EXISTS max_score INTEGER NOT NULL DEFAULT 2147483647;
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
-- The best-first fetch reads names and extras from the index; the index it replaces goes only
-- once the new one is built (in the same transaction).
CREATE INDEX IF NOT EXISTS entries_ranked ON entries(board_id, score DESC, seq)
    INCLUDE (username, extra);
DROP INDEX IF EXISTS entries_descending;
-- Score counts at three widths (level 0: single scores, 1: score >> 10, 2: score >> 20), kept by
-- a trigger in the transaction of every change of an entry: the own-rank route sums them.
CREATE TABLE IF NOT EXISTS score_counts(
    board_id BIGINT NOT NULL,
    level SMALLINT NOT NULL,
    bucket INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(board_id, level, bucket));
-- Equal scores are ordered by seq (from one sequence), so each score's entries are counted by
-- seq too, at three widths: seq >> 34, seq >> 24, seq >> 14 (tie_counts, made below); a count
-- that falls to nothing is removed, so the table holds at most three rows an entry.
-- A change of score touches only the score levels whose bucket changes and moves the entry's
-- three seq counts; the lower row of each level first, so two uploads never wait for each
-- other's counts in opposite orders.
CREATE OR REPLACE FUNCTION count_entry_scores() RETURNS trigger LANGUAGE plpgsql AS $fn$
DECLARE
    lvl SMALLINT;
    old_bucket INTEGER;
    new_bucket INTEGER;
    old_tie BIGINT;
    new_tie BIGINT;
BEGIN
    IF TG_OP = 'UPDATE' AND OLD.score = NEW.score THEN
        RETURN NULL;
    END IF;
    FOR lvl IN 0..2 LOOP
        old_bucket := CASE WHEN TG_OP <> 'INSERT' THEN OLD.score >> (10 * lvl) END;
        new_bucket := CASE WHEN TG_OP <> 'DELETE' THEN NEW.score >> (10 * lvl) END;
        CONTINUE WHEN old_bucket IS NOT DISTINCT FROM new_bucket;
        IF old_bucket IS NOT NULL AND (new_bucket IS NULL OR old_bucket < new_bucket) THEN
            UPDATE score_counts SET count = count - 1
                WHERE board_id = OLD.board_id AND level = lvl AND bucket = old_bucket;
        END IF;
        IF new_bucket IS NOT NULL THEN
            INSERT INTO score_counts VALUES(NEW.board_id, lvl, new_bucket, 1)
                ON CONFLICT(board_id, level, bucket) DO UPDATE SET count = score_counts.count + 1;
        END IF;
        IF old_bucket IS NOT NULL AND new_bucket IS NOT NULL AND old_bucket > new_bucket THEN
            UPDATE score_counts SET count = count - 1
                WHERE board_id = OLD.board_id AND level = lvl AND bucket = old_bucket;
        END IF;
    END LOOP;
    FOR lvl IN 0..2 LOOP
        old_tie := CASE WHEN TG_OP <> 'INSERT' THEN OLD.seq >> (34 - 10 * lvl) END;
        new_tie := CASE WHEN TG_OP <> 'DELETE' THEN NEW.seq >> (34 - 10 * lvl) END;
        IF old_tie IS NOT NULL AND (new_tie IS NULL OR OLD.score < NEW.score) THEN
            DELETE FROM tie_counts WHERE board_id = OLD.board_id AND level = lvl
                AND score = OLD.score AND bucket = old_tie AND count = 1;
            UPDATE tie_counts SET count = count - 1 WHERE board_id = OLD.board_id AND level = lvl
                AND score = OLD.score AND bucket = old_tie;
        END IF;
        IF new_tie IS NOT NULL THEN
            INSERT INTO tie_counts VALUES(NEW.board_id, lvl, NEW.score, new_tie, 1)
                ON CONFLICT(board_id, level, score, bucket)
                DO UPDATE SET count = tie_counts.count + 1;
        END IF;
        IF old_tie IS NOT NULL AND new_tie IS NOT NULL AND OLD.score > NEW.score THEN
            DELETE FROM tie_counts WHERE board_id = OLD.board_id AND level = lvl
                AND score = OLD.score AND bucket = old_tie AND count = 1;
            UPDATE tie_counts SET count = count - 1 WHERE board_id = OLD.board_id AND level = lvl
                AND score = OLD.score AND bucket = old_tie;
        END IF;
    END LOOP;
    RETURN NULL;
END
$fn$;
-- Stores from before the counts: filled from the entries when they are first made (the newest
-- table marks a store that has them all).
DO $do$
BEGIN
    IF to_regclass('tie_counts') IS NULL THEN
        CREATE TABLE tie_counts(
            board_id BIGINT NOT NULL,
            level SMALLINT NOT NULL,
            score INTEGER NOT NULL,
            bucket BIGINT NOT NULL,
            count INTEGER NOT NULL,
            PRIMARY KEY(board_id, level, score, bucket));
        DROP TRIGGER IF EXISTS entries_counted ON entries;
        DELETE FROM score_counts;
        INSERT INTO score_counts SELECT board_id, 0, score, count(*) FROM entries GROUP BY 1, 3;
        INSERT INTO score_counts SELECT board_id, 1, score >> 10, count(*) FROM entries GROUP BY 1, 3;
        INSERT INTO score_counts SELECT board_id, 2, score >> 20, count(*) FROM entries GROUP BY 1, 3;
        INSERT INTO tie_counts SELECT board_id, 0, score, seq >> 34, count(*) FROM entries GROUP BY 1, 3, 4;
        INSERT INTO tie_counts SELECT board_id, 1, score, seq >> 24, count(*) FROM entries GROUP BY 1, 3, 4;
        INSERT INTO tie_counts SELECT board_id, 2, score, seq >> 14, count(*) FROM entries GROUP BY 1, 3, 4;
        CREATE TRIGGER entries_counted AFTER INSERT OR DELETE OR UPDATE OF score ON entries
            FOR EACH ROW EXECUTE FUNCTION count_entry_scores();
    END IF;
END
$do$;
COMMIT;
)sql";

// The entries ahead of the player's entry `e` on board `b`: whole buckets of the widest level
// above (below) the score's bucket, the next level's buckets inside the score's wider bucket,
// single scores inside its 1,024-wide bucket; then equal scores reached earlier, by the same
// three steps over seq and the last 16,384 seq values one by one.
#define MZ_RANK_SQL(ABOVE2, ABOVE1, WITHIN1, ABOVE0, WITHIN0)                                \
    "WITH b AS (SELECT id FROM boards WHERE public_key = $1), "                              \
    "p AS (SELECT EXISTS(SELECT 1 FROM players WHERE id = $2) AS known), "                   \
    "e AS (SELECT username, score, extra, seq FROM entries "                                 \
    "WHERE board_id = (SELECT id FROM b) AND player = $2) "                                  \
    "SELECT (SELECT id FROM b), (SELECT known FROM p), e.username, e.score, e.extra, "       \
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = (SELECT id FROM b) " \
    "AND level = 2 AND bucket " ABOVE2                                                       \
    " (e.score >> 20)) + "                                                                   \
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = (SELECT id FROM b) " \
    "AND level = 1 AND bucket " ABOVE1 " (e.score >> 10) AND bucket " WITHIN1                \
    ") + "                                                                                   \
    "(SELECT coalesce(sum(count), 0) FROM score_counts WHERE board_id = (SELECT id FROM b) " \
    "AND level = 0 AND bucket " ABOVE0 " e.score AND bucket " WITHIN0                        \
    ") + "                                                                                   \
    "(SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = (SELECT id FROM b) "   \
    "AND level = 0 AND score = e.score AND bucket < (e.seq >> 34)) + "                       \
    "(SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = (SELECT id FROM b) "   \
    "AND level = 1 AND score = e.score AND bucket < (e.seq >> 24) "                          \
    "AND bucket >= ((e.seq >> 34) << 10)) + "                                                \
    "(SELECT coalesce(sum(count), 0) FROM tie_counts WHERE board_id = (SELECT id FROM b) "   \
    "AND level = 2 AND score = e.score AND bucket < (e.seq >> 14) "                          \
    "AND bucket >= ((e.seq >> 24) << 10)) + "                                                \
    "(SELECT count(*) FROM entries t WHERE t.board_id = (SELECT id FROM b) "                 \
    "AND t.score = e.score AND t.seq >= ((e.seq >> 14) << 14) AND t.seq < e.seq) "           \
    "FROM (SELECT 1) AS one LEFT JOIN e ON true"

// Prepared once per connection, by name.
struct Prepared {
    const char* name;
    const char* sql;
};
constexpr std::array kStatements{
    // Names are unique: the caller holds the boards lock of its transaction.
    Prepared{"lock_boards", "SELECT pg_advisory_xact_lock(7234502)"},
    Prepared{"create_board",
             "INSERT INTO boards(public_key, name, min_score, max_score) "
             "SELECT $1::text, $2::text, $3::integer, $4::integer "
             "WHERE NOT EXISTS (SELECT 1 FROM boards WHERE name = $2::text) "
             "ON CONFLICT(public_key) DO NOTHING RETURNING id"},
    Prepared{"board_named", "SELECT 1 FROM boards WHERE name = $1"},
    Prepared{"boards", "SELECT name, public_key, min_score, max_score FROM boards ORDER BY id"},
    Prepared{"add_player", "INSERT INTO players(id) VALUES($1) ON CONFLICT DO NOTHING"},
    Prepared{"board_known", "SELECT min_score, max_score FROM boards WHERE public_key = $1"},
    Prepared{"upload",
             "WITH b AS (SELECT id FROM boards WHERE public_key = $1 "
             "AND $4::integer BETWEEN min_score AND max_score), "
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
    Prepared{"rank_descending", MZ_RANK_SQL(">", ">", "<= (((e.score >> 20) << 10) | 1023)", ">",
                                            "<= (((e.score >> 10) << 10) | 1023)")},
    Prepared{"rank_ascending", MZ_RANK_SQL("<", "<", ">= ((e.score >> 20) << 10)", "<",
                                           ">= ((e.score >> 10) << 10)")},
};
#undef MZ_RANK_SQL

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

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

    // Runs unparameterised commands; on failure rolls back and throws, the message starting
    // with `what`.
    void Script(const char* sql, const char* what = "PostgreSQL schema setup failed: ") {
        Result r(PQexec(_conn, sql));
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK &&
            PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            std::string message = PQresultErrorMessage(r.get());
            Result rollback(PQexec(_conn, "ROLLBACK"));
            if (Broken())
                throw ConnectionLost("PostgreSQL connection lost: " + Trim(PQerrorMessage(_conn)));
            throw StoreError(what + Trim(message));
        }
    }
    // Every statement from here on ends (and answers 503) before a request's deadline.
    void LimitTime(std::chrono::milliseconds statement) {
        const auto ms = std::max<long long>(statement.count(), 1);
        Script(fmt::format("SET statement_timeout = {}; SET lock_timeout = {}", ms,
                           std::max<long long>(ms / 2, 1))
                   .c_str(),
               "cannot set PostgreSQL's time limits: ");
    }
    bool HasTables() {
        Result r(PQexec(_conn, "SELECT to_regclass('boards') IS NOT NULL"));
        return PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) == 1 &&
               std::string_view(PQgetvalue(r.get(), 0, 0)) == "t";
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
    // False inside a transaction (one left open by a failure).
    bool Idle() const { return PQtransactionStatus(_conn) == PQTRANS_IDLE; }

  private:
    static std::string Trim(std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }
    void Check(PGresult* r, ExecStatusType wanted) {
        auto status = PQresultStatus(r);
        if (status == wanted || status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        if (Broken())
            throw ConnectionLost("PostgreSQL connection lost: " + Trim(PQerrorMessage(_conn)));
        std::string message = Trim(r ? PQresultErrorMessage(r) : PQerrorMessage(_conn));
        // Past statement_timeout or lock_timeout, or a lock cycle: the database is busy, not
        // broken, and nothing was changed.
        const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        std::string_view code = state ? state : "";
        if (code == "57014" || code == "55P03" || code == "40P01" || code == "40001")
            throw StoreUnavailable("PostgreSQL did not answer in time: " + message);
        throw StoreError("PostgreSQL statement failed: " + message);
    }
    PGconn* _conn = nullptr;
};

// A pooled connection for one operation; a connection found broken is dropped, not returned.
class PostgresStore::Lease {
  public:
    explicit Lease(PostgresStore& store) : _store(store), _connection(store.Take()) {}
    ~Lease() {
        if (_connection && !_connection->Broken() && _connection->Idle())
            _store.Give(std::move(_connection));
        else
            _store.Give(nullptr);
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

PostgresStore::PostgresStore(std::string connectionString, int maxConnections, bool create,
                             std::chrono::milliseconds statementTimeout)
    : _connectionString(std::move(connectionString)),
      _maxConnections(std::max(maxConnections, 1)),
      _statementTimeout(statementTimeout) {
    auto first = std::make_unique<Connection>(_connectionString);
    if (!create && !first->HasTables())
        throw StoreError("no leaderboard tables in the " + Describe(_connectionString) +
                         " (`mzleaderboard board create` makes them, or serve with --create)");
    // The schema first, without time limits: a new index on a large board takes a while.
    first->Script(kSchema);
    first->Prepare();
    first->LimitTime(_statementTimeout);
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
    ++_open;
    lock.unlock();
    try {
        auto c = std::make_unique<Connection>(_connectionString);
        c->Prepare();
        c->LimitTime(_statementTimeout);
        return c;
    } catch (...) {
        lock.lock();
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

std::optional<std::string> PostgresStore::CreateBoard(std::string_view name, ScoreRange scores) {
    const std::string min = std::to_string(scores.min);
    const std::string max = std::to_string(scores.max);
    while (true) {
        std::string key = NewToken();
        // 1: made, 0: the name is taken, -1: the fresh key was taken.
        int made = WithRetry([&] {
            Lease c(*this);
            c->Script("BEGIN", "PostgreSQL statement failed: ");
            c->Run("lock_boards", {});
            int result = 1;
            if (PQntuples(c->Run("create_board", {{key}, {name}, {min}, {max}}).get()) != 1)
                result = PQntuples(c->Run("board_named", {{name}}).get()) == 1 ? 0 : -1;
            c->Script("COMMIT", "PostgreSQL statement failed: ");
            return result;
        });
        if (made == 1) return key;
        if (made == 0) return std::nullopt;
    }
}

std::vector<BoardInfo> PostgresStore::Boards() {
    return WithRetry([&] {
        Lease c(*this);
        Result r = c->Run("boards", {});
        const int rows = PQntuples(r.get());
        std::vector<BoardInfo> boards;
        boards.reserve(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i)
            boards.push_back(
                {PQgetvalue(r.get(), i, 0),
                 PQgetvalue(r.get(), i, 1),
                 {std::atoi(PQgetvalue(r.get(), i, 2)), std::atoi(PQgetvalue(r.get(), i, 3))}});
        return boards;
    });
}

void PostgresStore::AddPlayer(std::string_view player) {
    WithRetry([&] {
        Lease c(*this);
        c->Run("add_player", {{player, true}});
    });
}

Outcome PostgresStore::Upload(const EntryUpload& u, std::int64_t* changes) {
    (void)changes;  // no change counts here: see the header
    std::string score = std::to_string(u.score);
    return WithRetry([&] {
        Lease c(*this);
        Result r =
            c->Run("upload", {{u.publicKey}, {u.player, true}, {u.username}, {score}, {u.extra}});
        if (PQntuples(r.get()) == 1) return Outcome::Done;
        Result board = c->Run("board_known", {{u.publicKey}});
        if (PQntuples(board.get()) == 0) return Outcome::UnknownBoard;
        const ScoreRange range{std::atoi(PQgetvalue(board.get(), 0, 0)),
                               std::atoi(PQgetvalue(board.get(), 0, 1))};
        return range.Contains(u.score) ? Outcome::UnknownPlayer : Outcome::ScoreOutOfRange;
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

OwnEntry PostgresStore::Rank(std::string_view publicKey, std::string_view player, bool ascending) {
    return WithRetry([&] {
        Lease c(*this);
        Result r =
            c->Run(ascending ? "rank_ascending" : "rank_descending", {{publicKey}, {player, true}});
        OwnEntry own;
        PGresult* row = r.get();
        if (PQntuples(row) == 0 || PQgetisnull(row, 0, 0)) {
            own.outcome = Outcome::UnknownBoard;
        } else if (std::string_view(PQgetvalue(row, 0, 1)) != "t") {
            own.outcome = Outcome::UnknownPlayer;
        } else if (PQgetisnull(row, 0, 2)) {
            own.outcome = Outcome::NoEntry;
        } else {
            const long long ahead = std::atoll(PQgetvalue(row, 0, 5));
            own.entry = {PQgetvalue(row, 0, 2), std::atoi(PQgetvalue(row, 0, 3)),
                         static_cast<std::int32_t>(std::min<long long>(
                             ahead + 1, std::numeric_limits<std::int32_t>::max())),
                         PQgetvalue(row, 0, 4)};
        }
        return own;
    });
}

}  // namespace mz::server
