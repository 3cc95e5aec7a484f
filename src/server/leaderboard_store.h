#pragma once
// Where boards, players and entries live. One small interface with an embedded file store and a
// shared database store behind it; the service above knows nothing of SQL.
//
// Every operation may be called from any server thread. Failures of the storage itself (a full
// disk, a lost database connection) throw StoreError; the service answers them with 500 and
// nothing is acknowledged.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json.h"

namespace mz::server {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One player's entry on one board, as a fetch answers it. Rank 1 is the best in the order asked.
struct RankedEntry {
    std::string Username;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    std::string Extra;
};
MZ_JSON_RECORD(RankedEntry, Username, Score, Rank, Extra)

struct BoardInfo {
    std::string name;
    std::string publicKey;
};

// An upload, already checked by the service. `player` is the identity's digest.
struct EntryUpload {
    std::string publicKey;
    std::string player;
    std::string username;
    std::int32_t score = 0;
    std::string extra;
};

enum class Outcome { Done, UnknownBoard, UnknownPlayer };

struct TopEntries {
    Outcome outcome = Outcome::Done;
    std::vector<RankedEntry> entries;
};

class LeaderboardStore {
public:
    virtual ~LeaderboardStore() = default;

    // Makes a board under a fresh random public key and answers the key.
    virtual std::string CreateBoard(std::string_view name) = 0;
    virtual std::vector<BoardInfo> Boards() = 0;

    // Records a new player (by digest).
    virtual void AddPlayer(std::string_view player) = 0;

    // Keeps one entry per (board, player): the first upload creates it, later ones replace its
    // name, score and extra text. An entry keeps its place among equal scores until its score
    // changes. When this answers Done the entry is durable.
    virtual Outcome Upload(const EntryUpload& upload) = 0;

    // The first `limit` entries of a board, best first: highest score first, or lowest first when
    // `ascending`; equal scores in the order they were reached. The player must be on record.
    virtual TopEntries Top(std::string_view publicKey, std::string_view player, bool ascending,
                           int limit) = 0;
};

}  // namespace mz::server
