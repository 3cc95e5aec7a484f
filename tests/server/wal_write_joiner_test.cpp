// A log written through the joiner is the log SQLite meant to write: a process that commits
// through it and dies without closing leaves a database that the plain layer reads back whole.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "server/server_process.h"
#include "server/wal_write_joiner.h"

namespace mz::server::testing {
namespace {

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), error ? error : "?");
        _exit(3);
    }
}

std::int64_t Single(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return value;
}

// In a child: `commits` commits through the joiner, the log restarted from its first byte half
// way, then an exit that closes nothing (as a kill would leave it).
void CommitAndDie(const std::string& file, int commits) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        WalWriteJoiner()) != SQLITE_OK)
        _exit(2);
    Exec(db,
         "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
         "CREATE TABLE rows(id INTEGER PRIMARY KEY, score INTEGER, payload BLOB);"
         "CREATE INDEX rows_score ON rows(score);");
    for (int i = 1; i <= commits; ++i) {
        Exec(db, "INSERT INTO rows(score, payload) VALUES(" + std::to_string(i * 7919 % 1000) +
                     ", randomblob(" + std::to_string(50 + i % 700) + "))");
        if (i % 50 == 0) Exec(db, "UPDATE rows SET score = score + 1 WHERE id % 3 = 0");
        if (i == commits / 2) Exec(db, "PRAGMA wal_checkpoint(RESTART)");
    }
    _exit(0);
}

TEST(WalWriteJoiner, AKilledWriterLeavesEveryCommitReadable) {
    ASSERT_NE(WalWriteJoiner(), nullptr);
    TempDir dir;
    std::string file = (dir.Path() / "joined.db").string();
    constexpr int kCommits = 400;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) CommitAndDie(file, kCommits);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(Single(db, "SELECT count(*) FROM rows"), kCommits);
    EXPECT_EQ(Single(db, "SELECT count(*) FROM rows WHERE score > 0"),
              Single(db, "SELECT count(*) FROM rows INDEXED BY rows_score WHERE score > 0"));
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

}  // namespace
}  // namespace mz::server::testing
