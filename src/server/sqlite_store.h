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
//
// Bounded log: besides the copying that never blocks, a log past `logLimitBytes` is copied back
// whole (writers wait for the last pages of that) so the next commit starts it over, and SQLite
// cuts the file back to the limit whenever it starts the log over, so steady writes beside reads
// cannot grow it without end.
//
// The file is made readable by its owner only. Once a second the file's identity (device and
// inode) is compared with the one opened: a file deleted or replaced under the server makes every
// later request throw StoreUnavailable (and one error line), instead of serving a file nobody
// else can see.
//
// Own rank: a table of score counts per board at three widths (single scores, 1,024 and 2^20
// wide), kept by triggers in the same transaction as every change of an entry, so the entries
// ahead of a score are a sum of at most a few thousand counts whatever the board's size; equal
// scores reached earlier are counted on the score index.
//
// Change counts: one row per board (board_changes), raised by triggers in the commit of every
// change of an entry. Writes are one at a time anyway, so the row costs a page per batch and no
// waiting; it lets a server keep its encoded answers while other servers write the same file.

#include <atomic>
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

    static constexpr std::int64_t kDefaultLogLimitBytes = 16 << 20;

    // Opens the file (creating it when `create`, else a missing file is an error) and brings its
    // tables up to date; throws StoreError when it cannot.
    explicit SqliteStore(const std::filesystem::path& file, Sync sync = Sync::Normal,
                         bool create = true, std::int64_t logLimitBytes = kDefaultLogLimitBytes);
    ~SqliteStore() override;

    // $XDG_DATA_HOME/mzfootball/leaderboard.db, else ~/.local/share/mzfootball/leaderboard.db.
    static std::filesystem::path DefaultPath();

    std::optional<std::string> CreateBoard(std::string_view name, ScoreRange scores) override;
    std::vector<BoardInfo> Boards() override;
    void AddPlayer(std::string_view player) override;
    using LeaderboardStore::Upload;
    Outcome Upload(const EntryUpload& upload, std::int64_t* changes) override;
    TopEntries Top(std::string_view publicKey, std::string_view player, bool ascending,
                   int limit) override;
    OwnEntry Rank(std::string_view publicKey, std::string_view player, bool ascending) override;
    bool CountsChanges() const override { return true; }
    BoardChanges Changes(std::string_view publicKey, std::string_view player) override;

  private:
    class Connection;
    class ReaderLease;
    struct Pending;
    struct Board {
        std::int64_t id = 0;  // 0: no such board
        ScoreRange scores;
    };

    void CommitBatch(const std::vector<Pending*>& batch);
    // Orders uploads for ties: the time of the upload in microseconds, always above the last one
    // given (so also when the clock steps back). Taken from the clock rather than from a counter
    // row, which would cost every commit one more page; servers sharing the file share the
    // clock. Called with the writer held.
    std::int64_t NextUploadOrder();
    Board FindBoard(Connection& connection, std::string_view publicKey);
    void Checkpoints();
    // Throws StoreUnavailable once the file was found deleted or replaced.
    void CheckFile() const;
    // Compares the file's identity with the one opened; false (and an error line) when it
    // changed.
    bool FileStillOurs();
    std::unique_ptr<Connection> TakeReader();
    void ReturnReader(std::unique_ptr<Connection> reader);

    std::filesystem::path _file;
    Sync _sync;
    std::int64_t _logLimitBytes;
    std::uint64_t _fileDevice = 0;
    std::uint64_t _fileInode = 0;
    std::atomic<bool> _fileGone{false};
    std::mutex _writerMutex;
    std::unique_ptr<Connection> _writer;
    std::int64_t _lastUploadOrder = 0;
    // The writer's last PRAGMA data_version (with the writer held).
    std::int64_t _writerDataVersion = -1;

    std::mutex _queueMutex;
    std::condition_variable _queueChanged;
    std::vector<Pending*> _queue;
    bool _committing = false;

    std::mutex _readersMutex;
    std::vector<std::unique_ptr<Connection>> _readers;

    // Boards are never removed, so a key once found keeps its row id.
    std::mutex _boardsMutex;
    std::unordered_map<std::string, Board> _boards;

    std::mutex _checkpointMutex;
    std::condition_variable _checkpointWanted;
    bool _checkpointDue = false;
    bool _closing = false;
    std::thread _checkpointer;
};

}  // namespace mz::server
