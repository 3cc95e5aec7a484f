// The embedded store in process: its log file stays bounded while readers and writers overlap
// without pause.

#include "server/sqlite_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "server/identity.h"
#include "support/temp_dir.h"

namespace mz::server {
namespace {

namespace fs = std::filesystem;

// With a reader always inside a transaction the log can never start over by itself; only the
// checkpoints that take the writer's turn keep it near its limit. Bounded by count: 3,000 uploads of 1 KB.
TEST(SqliteStore, TheLogStaysNearItsLimitUnderMixedLoad) {
    mztest::TempDir dir;
    const fs::path file = dir.Path() / "leaderboard.db";
    constexpr std::int64_t kLimit = 1 << 20;
    SqliteStore store(file, SqliteStore::Sync::Normal, true, kLimit);
    const std::string key = store.CreateBoard("Soak", ScoreRange{}).value();
    std::vector<std::string> players;
    for (int i = 0; i < 200; ++i) {
        players.push_back(IdentityDigest(NewToken()));
        store.AddPlayer(players.back());
    }
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    readers.reserve(2);
    for (int r = 0; r < 2; ++r)
        readers.emplace_back([&] {
            while (!done) store.Top(key, players[0], false, 100);
        });
    std::uintmax_t largest = 0;
    const std::string extra(1000, 'x');
    for (int n = 0; n < 3000; ++n) {
        EntryUpload upload{key, players[n % players.size()], "P", n, extra};
        ASSERT_EQ(store.Upload(upload), Outcome::Done);
        std::error_code ec;
        largest = std::max(largest, fs::file_size(file.string() + "-wal", ec));
    }
    done = true;
    for (auto& t : readers) t.join();
    // Without the checkpoints in the writer's turn it passes 150 MB here.
    EXPECT_LT(largest, 64u << 20);
    EXPECT_EQ(store.Top(key, players[0], false, 1).entries.at(0).Score, 2999);
}

}  // namespace
}  // namespace mz::server
