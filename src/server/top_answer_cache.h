#pragma once
// The encoded top answers of each board and order, kept by the server that answered them. A
// board is read far more often than it is written, and most uploads land below its top rows.
//
// An answer is kept with the board's change count its rows were read at (see
// LeaderboardStore::CountsChanges) and served only while the board's count is still that one, so
// an upload through any server sharing the store is never missed. This server's own uploads carry
// an answer over to the count they made when they cannot alter it: the answer already lists as
// many rows as asked, the uploading player is not among them, and the new score ranks below the
// last row (an equal score ranks below it too: equal scores rank by when they were reached, and an
// unchanged score keeps its place). Every other upload drops the answer.
//
// Any thread may call any member; lookups share a lock, changes take it alone.

#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/leaderboard_store.h"

namespace mz::server {

class TopAnswerCache {
  public:
    // The answer kept for the board and order at change count `changes`; none when there is no
    // such answer.
    std::optional<std::string> Find(std::string_view publicKey, bool ascending,
                                    std::int64_t changes) const;

    // Keeps `body`, the encoding of `top` (read with at most `limit` rows), unless an answer
    // read at a later count is kept already.
    void Keep(std::string_view publicKey, bool ascending, const TopEntries& top, int limit,
              std::string body);

    // This server's upload of `score` by `player`, which made the board's count `changes`.
    void Uploaded(std::string_view publicKey, std::string_view player, std::int32_t score,
                  std::int64_t changes);

  private:
    struct Answer {
        std::string body;
        std::int64_t changes = 0;
        std::vector<std::string> players;  // sorted
        std::int32_t lastScore = 0;
        bool full = false;  // as many rows as asked
    };
    static std::string Key(std::string_view publicKey, bool ascending);

    mutable std::shared_mutex _mutex;
    std::unordered_map<std::string, Answer> _answers;
};

}  // namespace mz::server
