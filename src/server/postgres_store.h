#pragma once
// The shared store: PostgreSQL through libpq, so several server processes behind one address
// serve the same boards. Each request takes a connection from a small pool; every statement is
// parameterised and prepared once per connection. A commit is durable when the server's own
// synchronous_commit says so (on by default). Every connection carries a statement_timeout (and
// half of it as lock_timeout) below the request deadline: a statement past it, or one kept waiting
// for a lock that long, throws StoreUnavailable and the request is answered 503 in time.
//
// No change counts (so no server keeps encoded answers of this store): a count row raised by
// every upload would hold its board's uploads, from every server, one behind the other for the
// length of each commit, where today they commit side by side.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/leaderboard_store.h"

namespace mz::server {

class PostgresStore final : public LeaderboardStore {
  public:
    // Connects once and brings the tables up to date; missing tables are made only when
    // `create`. Throws StoreError on failure.
    PostgresStore(std::string connectionString, int maxConnections, bool create = true,
                  std::chrono::milliseconds statementTimeout = std::chrono::milliseconds(4000));
    ~PostgresStore() override;

    // host, port and database of a connection string, without user or password.
    static std::string Describe(const std::string& connectionString);

    std::optional<std::string> CreateBoard(std::string_view name, ScoreRange scores) override;
    std::vector<BoardInfo> Boards() override;
    void AddPlayer(std::string_view player) override;
    using LeaderboardStore::Upload;
    Outcome Upload(const EntryUpload& upload, std::int64_t* changes) override;
    TopEntries Top(std::string_view publicKey, std::string_view player, bool ascending,
                   int limit) override;
    OwnEntry Rank(std::string_view publicKey, std::string_view player, bool ascending) override;

  private:
    class Connection;
    class Lease;

    std::unique_ptr<Connection> Take();
    void Give(std::unique_ptr<Connection> connection);

    std::string _connectionString;
    int _maxConnections;
    std::chrono::milliseconds _statementTimeout;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<Connection>> _idle;
    int _open = 0;
};

}  // namespace mz::server
