#pragma once
// Opens the store the command line names: a PostgreSQL connection string, else a SQLite file
// (the user's data directory by default).

#include <chrono>
#include <memory>
#include <string>

#include "server/leaderboard_store.h"

namespace mz::server {

struct StoreChoice {
    std::string sqliteFile;   // empty: the default file
    std::string postgresUrl;  // non-empty: PostgreSQL
    int connections = 8;      // PostgreSQL connections kept open at most
    bool syncFull = false;    // SQLite: answered uploads survive a power loss, not only a crash
    bool create = false;      // make a missing store (a new file, or the tables) instead of failing
    // PostgreSQL: longest a statement may run (a lock may be waited for half of that).
    std::chrono::milliseconds statementTimeout{4000};
};

// Throws StoreError when the store cannot be opened (also when it is missing and not `create`).
std::unique_ptr<LeaderboardStore> OpenStore(const StoreChoice& choice);

// Where the store lives, for messages: the file, or the database without its credentials.
std::string DescribeStore(const StoreChoice& choice);

}  // namespace mz::server
