#pragma once
// The embedded store: one SQLite file in WAL mode. Uploads that arrive together share one commit
// (the first waiting thread commits for all), so a slow disk sync is paid once per batch. Fetches
// read on their own connections beside the writer. The log is copied back into the database
// file by a thread of its own, so no request waits for that.
//
// Durability: with `Sync::Normal` (the default) a commit returns once the log is with the
// operating system: an answered upload survives any crash or kill of the server, but a power loss
// may take the last moments. With `Sync::Full` it returns once the log is on the disk, so an
// answered upload also survives a power loss; that costs one disk sync per batch, which bounds a
// single connection to the disk's sync rate.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/leaderboard_store.h"

struct sqlite3;

namespace mz::server {

class SqliteStore final : public LeaderboardStore {
  public:
    enum class Sync { Full, Normal };

    // Opens or creates the file and its tables; throws StoreError when it cannot.
    explicit SqliteStore(const std::filesystem::path& file, Sync sync = Sync::Normal);
    ~SqliteStore() override;

    // $XDG_DATA_HOME/mzfootball/leaderboard.db, else ~/.local/share/mzfootball/leaderboard.db.
    static std::filesystem::path DefaultPath();

    std::string CreateBoard(std::string_view name) override;
    std::vector<BoardInfo> Boards() override;
    void AddPlayer(std::string_view player) override;
    Outcome Upload(const EntryUpload& upload) override;
    TopEntries Top(std::string_view publicKey, std::string_view player, bool ascending,
                   int limit) override;

  private:
    class Connection;
    struct Pending;

    void CommitBatch(const std::vector<Pending*>& batch);
    // Orders uploads for ties: the time of the upload in microseconds, always above the last one
    // given (so also when the clock steps back). Taken from the clock rather than from a counter
    // row, which would cost every commit one more page; servers sharing the file share the
    // clock. Called with the writer held.
    std::int64_t NextUploadOrder();
    std::int64_t BoardId(Connection& connection, std::string_view publicKey);
    void Checkpoints();
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> reader);

    std::filesystem::path _file;
    Sync _sync;
    std::mutex _writerMutex;
    std::unique_ptr<Connection> _writer;
    std::int64_t _lastUploadOrder = 0;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::vector<Pending*> _queue;
    bool _committing = false;

    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Connection>> _readers;

    // Boards are never removed, so a key once found keeps its row id.
    std::mutex _boardsMutex;
    std::unordered_map<std::string, std::int64_t> _boardIds;

    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWanted;
    bool _checkpointDue = false;
    bool _closing = false;
    std::thread _checkpointer;
};

}  // namespace mz::server
