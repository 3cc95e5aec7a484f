// The leaderboard service in process, without HTTP: an upload (parse, checks, one SQLite commit,
// handed to the system as the server does by default, or synced to the disk) and a top-100 fetch
// (three indexed reads and the JSON) from a board of many entries, on SQLite and, when
// MZ_BENCH_POSTGRES names a database, on PostgreSQL. Goals: 5,000 uploads a second on one
// thread (shown over HTTP by scripts/bench_server.sh), a top-100 fetch under 2 ms. A synced
// upload is bound by the disk's sync when one upload is in flight at a time; the server shares
// that sync among concurrent uploads. The board has 10,000 entries; MZ_BENCH_FULL=1 makes it
// 1,000,000.
//
// Own rank (GET /rank through the service) of a random player of a board of
// MZ_BENCH_RANK_ENTRIES entries (default 100,000; the goal is set at 10,000,000: under 1 ms
// median, 5 ms p99, on both stores) over MZ_BENCH_RANK_SCORES distinct scores. The board is built
// once and kept for later runs: SQLite in $TMPDIR/mz_bench_rank_ms, PostgreSQL as a board named
// after its size.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "scratch_folder.h"
#include "server/identity.h"
#include "server/leaderboard_service.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using namespace mz::server;

using mzbench::ScratchFolder;

int BoardSize() {
    const char* full = std::getenv("MZ_BENCH_FULL");
    return full && std::string(full) == "1" ? 1000000 : 10000;
}

const char* PostgresUrl() {
    const char* url = std::getenv("MZ_BENCH_POSTGRES");
    return url && *url ? url : nullptr;
}

// A store with one board and one player, the board filled with `entries` other players.
struct Board {
    ScratchFolder folder;
    std::unique_ptr<LeaderboardStore> store;
    std::unique_ptr<LeaderboardService> service;
    std::string key;
    std::string guid;

    Board(bool postgres, int entries, SqliteStore::Sync sync = SqliteStore::Sync::Normal) {
        if (postgres)
            store = std::make_unique<PostgresStore>(PostgresUrl(), 4);
        else
            store = std::make_unique<SqliteStore>(folder.Path() / "leaderboard.db", sync);
        // Named afresh: a PostgreSQL database keeps the boards of earlier runs.
        key = store->CreateBoard("bench " + NewToken(), ScoreRange{}).value();
        guid = NewToken();
        store->AddPlayer(IdentityDigest(guid));
        if (entries > 0) postgres ? FillPostgres(entries) : FillSqlite(entries);
        ServiceOptions options;
        options.uploadsPerSecond = 0;
        service = std::make_unique<LeaderboardService>(*store, options);
    }

    // Bulk rows straight into the tables: a million single uploads would time the disk, not
    // the fetch.
    void FillSqlite(int entries) {
        sqlite3* db = nullptr;
        sqlite3_open((folder.Path() / "leaderboard.db").c_str(), &db);
        std::string sql =
            "BEGIN; WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
            std::to_string(entries) +
            ") INSERT INTO entries(board_id, player, username, score, extra, seq) "
            "SELECT (SELECT id FROM boards WHERE public_key = '" +
            key +
            "'), randomblob(32), "
            "'Player' || x, abs(random()) % 100000, '{\"Gender\":\"Male\"}', x FROM n; COMMIT;";
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            std::fprintf(stderr, "bench fill failed: %s\n", error ? error : "?");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    void FillPostgres(int entries) {
        PGconn* c = PQconnectdb(PostgresUrl());
        std::string n = std::to_string(entries);
        std::string sql =
            "SET client_min_messages TO warning; BEGIN; "
            "INSERT INTO players(id) SELECT decode(md5('" +
            key +
            "' || x), 'hex') "
            "FROM generate_series(1, " +
            n +
            ") AS x; "
            "INSERT INTO entries(board_id, player, username, score, extra, seq) "
            "SELECT (SELECT id FROM boards WHERE public_key = '" +
            key +
            "'), "
            "decode(md5('" +
            key +
            "' || x), 'hex'), 'Player' || x, "
            "floor(random() * 100000)::int, '{\"Gender\":\"Male\"}', nextval('entry_seq') "
            "FROM generate_series(1, " +
            n + ") AS x; COMMIT; ANALYZE entries;";
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "bench fill failed: %s\n", PQresultErrorMessage(r));
        PQclear(r);
        PQfinish(c);
    }
};

void Upload(benchmark::State& state, bool postgres, SqliteStore::Sync sync) {
    engine::Log::SetEnabled(false);
    Board board(postgres, 0, sync);
    std::vector<std::string> guids;
    for (int i = 0; i < 100; ++i) {
        guids.push_back(NewToken());
        board.store->AddPlayer(IdentityDigest(guids.back()));
    }
    int n = 0;
    for (auto _ : state) {
        std::string body = "publicKey=" + board.key + "&username=Player" + std::to_string(n % 100) +
                           "&score=" + std::to_string(n) +
                           "&extra=%7B%22Gender%22%3A%22Male%22%7D&userGuid=" + guids[n % 100];
        Reply reply = board.service->Upload("application/x-www-form-urlencoded", body, "127.0.0.1");
        if (reply.status != 200) state.SkipWithError(reply.body.c_str());
        ++n;
    }
    state.SetItemsProcessed(state.iterations());
}

void FetchTop100(benchmark::State& state, bool postgres) {
    engine::Log::SetEnabled(false);
    // Filled once per store and kept for every repetition: filling is the slow part.
    static std::unique_ptr<Board> boards[2];
    auto& kept = boards[postgres ? 1 : 0];
    if (!kept) kept = std::make_unique<Board>(postgres, static_cast<int>(state.range(0)));
    Board& board = *kept;
    const std::string query =
        "publicKey=" + board.key + "&userGuid=" + board.guid + "&isInAscendingOrder=false";
    for (auto _ : state) {
        Reply reply = board.service->Fetch(query, "127.0.0.1");
        if (reply.status != 200 || reply.body.size() < 100) state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(reply.body.data());
    }
}

// Distinct scores on the rank board (MZ_BENCH_RANK_SCORES, default 100,000): a small number makes
// most players share their score with many others, as win counts do.
int RankScores() {
    const char* scores = std::getenv("MZ_BENCH_RANK_SCORES");
    return scores && std::atoi(scores) > 0 ? std::atoi(scores) : 100000;
}

int RankBoardSize() {
    const char* size = std::getenv("MZ_BENCH_RANK_ENTRIES");
    return size && std::atoi(size) > 0 ? std::atoi(size) : 100000;
}

// Player x of a rank board has the identity "g<x>", a random score below RankScores() and
// reached x milliseconds after a late-2023 instant (the SQLite store orders equal scores by the
// microsecond they were reached, so 10,000,000 players span about three hours, as real uploads
// would; packed closer, every tie falls in one time bucket and is counted row by row).
constexpr std::int64_t kRankFirstOrder = 1700000000000000;
constexpr std::int64_t kRankOrderStep = 1000;
struct RankBoard {
    std::unique_ptr<LeaderboardStore> store;
    std::unique_ptr<LeaderboardService> service;
    std::string key;
    int entries = 0;
};

void FillSqliteRankBoard(const fs::path& file, const std::string& key, int entries) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // Bulk: without the counting trigger and its table, which the store rebuilds from the rows
    // when it next opens the file.
    sqlite3_exec(db,
                 "PRAGMA cache_size=-1000000; BEGIN; DROP TRIGGER entries_counted; "
                 "DROP TABLE tie_counts",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* entry = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO players VALUES(?1, 0)", -1, &player, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO entries SELECT id, ?1, ?2, ?3, '{\"Gender\":\"Male\"}', ?4 "
                       "FROM boards WHERE public_key = ?5",
                       -1, &entry, nullptr);
    std::mt19937 random(7);
    for (int x = 1; x <= entries; ++x) {
        std::string digest = IdentityDigest(fmt::format("g{}", x));
        std::string name = fmt::format("Player{}", x);
        sqlite3_bind_blob(player, 1, digest.data(), 32, SQLITE_STATIC);
        sqlite3_step(player);
        sqlite3_reset(player);
        sqlite3_bind_blob(entry, 1, digest.data(), 32, SQLITE_STATIC);
        sqlite3_bind_text(entry, 2, name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(entry, 3,
                         static_cast<int>(random() % static_cast<unsigned>(RankScores())));
        sqlite3_bind_int64(entry, 4, kRankFirstOrder + kRankOrderStep * x);
        sqlite3_bind_text(entry, 5, key.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(entry);
        sqlite3_reset(entry);
    }
    sqlite3_finalize(player);
    sqlite3_finalize(entry);
    char* error = nullptr;
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK)
        std::fprintf(stderr, "bench fill failed: %s\n", error ? error : "?");
    sqlite3_free(error);
    sqlite3_close(db);
}

void FillPostgresRankBoard(const std::string& key, int entries) {
    PGconn* c = PQconnectdb(PostgresUrl());
    // Bulk: the counts are summed once after the rows instead of by the trigger for each.
    std::string sql = fmt::format(
        "SET client_min_messages TO warning; BEGIN; "
        "ALTER TABLE entries DISABLE TRIGGER entries_counted; "
        "INSERT INTO players(id) SELECT sha256(convert_to('g' || x, 'UTF8')) "
        "FROM generate_series(1, {0}) AS x ON CONFLICT DO NOTHING; "
        "INSERT INTO entries(board_id, player, username, score, extra, seq) "
        "SELECT (SELECT id FROM boards WHERE public_key = '{1}'), "
        "sha256(convert_to('g' || x, 'UTF8')), 'Player' || x, floor(random() * {2})::int, "
        "'{{\"Gender\":\"Male\"}}', x FROM generate_series(1, {0}) AS x; "
        "INSERT INTO score_counts SELECT board_id, l, score >> (10 * l), count(*) FROM entries, "
        "generate_series(0, 2) AS l WHERE board_id = (SELECT id FROM boards WHERE public_key = "
        "'{1}') GROUP BY 1, 2, 3; "
        "INSERT INTO tie_counts SELECT board_id, l, score, seq >> (34 - 10 * l), count(*) "
        "FROM entries, generate_series(0, 2) AS l WHERE board_id = (SELECT id FROM boards WHERE "
        "public_key = '{1}') GROUP BY 1, 2, 3, 4; "
        "ALTER TABLE entries ENABLE TRIGGER entries_counted; COMMIT;",
        entries, key, RankScores());
    // VACUUM runs on its own, outside the fill's statements (it refuses a transaction block):
    // without it the first minutes of the benchmark time the autovacuum of the new rows and
    // index scans that visit the table for every row.
    for (const char* step :
         {sql.c_str(), "VACUUM ANALYZE entries, tie_counts, score_counts, players"}) {
        PGresult* r = PQexec(c, step);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            std::fprintf(stderr, "bench fill failed: %s\n", PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(c);
}

RankBoard& KeptRankBoard(bool postgres) {
    static std::unique_ptr<RankBoard> boards[2];
    auto& kept = boards[postgres ? 1 : 0];
    if (kept) return *kept;
    kept = std::make_unique<RankBoard>();
    RankBoard& board = *kept;
    board.entries = RankBoardSize();
    const std::string name = RankScores() == 100000
                                 ? fmt::format("rank-{}", board.entries)
                                 : fmt::format("rank-{}-{}", board.entries, RankScores());
    if (postgres) {
        board.store = std::make_unique<PostgresStore>(PostgresUrl(), 4);
        for (const BoardInfo& b : board.store->Boards())
            if (b.name == name) board.key = b.publicKey;
        if (board.key.empty()) {
            board.key = board.store->CreateBoard(name, ScoreRange{}).value();
            FillPostgresRankBoard(board.key, board.entries);
        }
    } else {
        // Named after the order layout too: a board kept from an older layout is not reused.
        const fs::path folder = fs::temp_directory_path() / "mz_bench_rank_ms";
        const fs::path file = folder / (name + ".db");
        const fs::path ready = folder / (name + ".ready");
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!fs::exists(ready)) {
            fs::remove(file, ec);
            {
                SqliteStore fresh(file);
                board.key = fresh.CreateBoard(name, ScoreRange{}).value();
            }
            FillSqliteRankBoard(file, board.key, board.entries);
            std::ofstream(ready) << board.key;
        }
        std::ifstream(ready) >> board.key;
        board.store = std::make_unique<SqliteStore>(file);
    }
    ServiceOptions options;
    options.uploadsPerSecond = 0;
    board.service = std::make_unique<LeaderboardService>(*board.store, options);
    return board;
}

// Each iteration ranks another random player; the p99 of a run is reported beside the mean.
void OwnRank(benchmark::State& state, bool postgres) {
    engine::Log::SetEnabled(false);
    RankBoard& board = KeptRankBoard(postgres);
    std::mt19937 random(11);
    std::vector<double> micros;
    for (auto _ : state) {
        const int x = 1 + static_cast<int>(random() % static_cast<unsigned>(board.entries));
        const std::string query =
            fmt::format("publicKey={}&userGuid=g{}&isInAscendingOrder=false", board.key, x);
        auto start = std::chrono::steady_clock::now();
        Reply reply = board.service->OwnRank(query, "127.0.0.1");
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
        if (reply.status != 200) state.SkipWithError(reply.body.c_str());
        benchmark::DoNotOptimize(reply.body.data());
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["p50_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    state.counters["entries"] = board.entries;
    state.counters["scores"] = RankScores();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // As the server keeps its heap (see apps/mzleaderboard): SQLite frees a statement journal
    // after every upload.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::RegisterBenchmark("BM_UploadSqliteSyncFull", Upload, false, SqliteStore::Sync::Full)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_UploadSqliteSyncNormal", Upload, false,
                                 SqliteStore::Sync::Normal)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_FetchTop100Sqlite", FetchTop100, false)
        ->Arg(BoardSize())
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_OwnRankSqlite", OwnRank, false)->Unit(benchmark::kMicrosecond);
    if (PostgresUrl()) {
        benchmark::RegisterBenchmark("BM_OwnRankPostgres", OwnRank, true)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_UploadPostgres", Upload, true, SqliteStore::Sync::Full)
            ->UseRealTime();
        benchmark::RegisterBenchmark("BM_FetchTop100Postgres", FetchTop100, true)
            ->Arg(BoardSize())
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
