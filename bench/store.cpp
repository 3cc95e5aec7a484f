// A store write against a bare SQLite WAL upsert with a prepared statement: what the store adds on
// top of the database for each write (goal: a store write under 40 us median).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/store/store.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A private folder for one benchmark run, removed afterwards.
using mzbench::ScratchFolder;

void BM_StoreSetInt(benchmark::State& state) {
    ScratchFolder folder;
    engine::Store store = engine::Store::OpenFile(folder.Path() / "store.db");
    if (store.IsInMemory()) {
        state.SkipWithError("no store file");
        return;
    }
    std::int32_t points = 0;
    for (auto _ : state) {
        if (!store.SetInt("MzPoints", ++points)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_StoreSetInt);

// The same work done directly: WAL, synchronous=NORMAL, one prepared upsert, one commit per write.
void BM_BareSqliteWalUpsert(benchmark::State& state) {
    ScratchFolder folder;
    const std::string path = (folder.Path() / "bare.db").string();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("could not open");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    std::int32_t points = 0;
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, "MzPoints", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, ++points);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError("write failed");
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteWalUpsert);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchFolder folder;
    engine::Store store = engine::Store::OpenFile(folder.Path() / "store.db");
    store.SetInt("MzPoints", 25);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("MzPoints", 0));
}
BENCHMARK(BM_StoreGetInt);

}  // namespace

BENCHMARK_MAIN();
