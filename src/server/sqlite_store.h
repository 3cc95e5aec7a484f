#pragma once
// The embedded store: one SQLite file in WAL mode, durable on every commit. Uploads that arrive
// together share one commit (the first waiting thread commits for all), so a slow disk sync is
// paid once per batch and never skipped. Fetches read on their own connections beside the
// writer.

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "server/leaderboard_store.h"

struct sqlite3;

namespace mz::server {

class SqliteStore final : public LeaderboardStore {
public:
    // Opens or creates the file and its tables; throws StoreError when it cannot.
    explicit SqliteStore(const std::filesystem::path& file);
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
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> reader);

    std::filesystem::path _file;
    std::mutex _writerMutex;
    std::unique_ptr<Connection> _writer;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::vector<Pending*> _queue;
    bool _committing = false;

    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Connection>> _readers;
};

}  // namespace mz::server
