#pragma once
// Where boards, players and entries live. One small interface with an embedded file store and a
// shared database store behind it; the service above knows nothing of SQL.
//
// Every operation may be called from any server thread. Failures of the storage itself (a full
// disk, a lost database connection) throw StoreError; the service answers them with 500 and
// nothing is acknowledged. A store that cannot answer in time (a database lock held too long, a
// statement past its time limit) or whose file was deleted or replaced under it throws
// StoreUnavailable, answered 503: the request changed nothing and may be tried again later.

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/leaderboard_protocol.h"

namespace mz::server {

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StoreUnavailable : public StoreError {
  public:
    using StoreError::StoreError;
};

// One player's entry on one board, as a fetch answers it. Rank 1 is the best in the order asked.
using RankedEntry = protocol::LeaderboardEntry;

// The scores a board accepts, both included; set when the board is made and never changed.
struct ScoreRange {
    std::int32_t min = 0;
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
    bool Contains(std::int32_t score) const { return score >= min && score <= max; }
};

struct BoardInfo {
    std::string name;
    std::string publicKey;
    ScoreRange scores;
};

// An upload, already checked by the service. `player` is the identity's digest.
struct EntryUpload {
    std::string publicKey;
    std::string player;
    std::string username;
    std::int32_t score = 0;
    std::string extra;
};

enum class Outcome { Done, UnknownBoard, UnknownPlayer, ScoreOutOfRange, NoEntry };

struct TopEntries {
    Outcome outcome = Outcome::Done;
    std::vector<RankedEntry> entries;
    // Filled by a store that counts changes (see CountsChanges): the players of `entries`, in
    // their order, and the board's change count the rows were read at.
    std::vector<std::string> players;
    std::int64_t changes = 0;
};

// A board's change count with Top's checks, but no rows.
struct BoardChanges {
    Outcome outcome = Outcome::Done;  // Done, UnknownBoard or UnknownPlayer
    std::int64_t count = 0;
};

struct OwnEntry {
    Outcome outcome = Outcome::Done;
    RankedEntry entry;
};

class LeaderboardStore {
  public:
    virtual ~LeaderboardStore() = default;

    // Makes a board under a fresh random public key and answers the key; none when a board of
    // that name exists already (names are unique). The name is checked by the caller.
    virtual std::optional<std::string> CreateBoard(std::string_view name, ScoreRange scores) = 0;
    virtual std::vector<BoardInfo> Boards() = 0;

    // Records a new player (by digest).
    virtual void AddPlayer(std::string_view player) = 0;

    // Keeps one entry per (board, player): the first upload creates it, later ones replace its
    // name, score and extra text. An entry keeps its place among equal scores until its score
    // changes. A score outside the board's range is refused (ScoreOutOfRange) and changes
    // nothing. When this answers Done the entry is durable, and a store that counts changes
    // sets *changes (when given) to the board's change count this upload made.
    virtual Outcome Upload(const EntryUpload& upload, std::int64_t* changes) = 0;
    Outcome Upload(const EntryUpload& upload) { return Upload(upload, nullptr); }

    // The first `limit` entries of a board, best first: highest score first, or lowest first when
    // `ascending`; equal scores in the order they were reached. The player must be on record.
    virtual TopEntries Top(std::string_view publicKey, std::string_view player, bool ascending,
                           int limit) = 0;

    // The player's own entry with the rank it has in Top's order (the same ties); NoEntry when
    // the player is on record but has no entry on the board. Costs the same wherever the entry
    // stands: the stores keep per-board score counts beside the entries.
    virtual OwnEntry Rank(std::string_view publicKey, std::string_view player, bool ascending) = 0;

    // Change counts: a store that keeps them raises a board's count by one in the transaction of
    // every upload that changes one of its entries, whichever server made it, so rows read at a
    // count are still the board's rows while its count is unchanged. The count read with Top's
    // checks costs a few lookups against the rows' many. A store without them answers false
    // here and Changes throws StoreError.
    virtual bool CountsChanges() const { return false; }
    virtual BoardChanges Changes(std::string_view publicKey, std::string_view player) {
        (void)publicKey;
        (void)player;
        throw StoreError("this store keeps no change counts");
    }
};

}  // namespace mz::server
