#pragma once
// The leaderboard's wire protocol, written once for both ends: the game's leaderboard client and
// mzleaderboard. Routes, the names of the query and form fields, and the entry record a fetch
// answers. Plain C++ with no engine or server dependency, so either side can include it.
//
//   GET  /authorize                                    the player identity, as the response text
//   GET  /get?publicKey=&userGuid=&isInAscendingOrder=  JSON array of entries, best first
//   GET  /rank?publicKey=&userGuid=[&isInAscendingOrder=]
//                                                      the player's own entry, as one JSON object
//   POST /entry/upload   publicKey, username, score, extra, userGuid (form fields, in this order)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mz::protocol {

inline constexpr std::string_view kAuthorizeRoute = "/authorize";
inline constexpr std::string_view kFetchRoute = "/get";
inline constexpr std::string_view kRankRoute = "/rank";
inline constexpr std::string_view kUploadRoute = "/entry/upload";

inline constexpr std::string_view kPublicKeyField = "publicKey";
inline constexpr std::string_view kUserGuidField = "userGuid";
inline constexpr std::string_view kAscendingField = "isInAscendingOrder";
inline constexpr std::string_view kUsernameField = "username";
inline constexpr std::string_view kScoreField = "score";
inline constexpr std::string_view kExtraField = "extra";

// The members of an entry object, in the order they are written.
inline constexpr std::string_view kUsernameMember = "Username";
inline constexpr std::string_view kScoreMember = "Score";
inline constexpr std::string_view kRankMember = "Rank";
inline constexpr std::string_view kExtraMember = "Extra";

// One player's entry on one board. Rank 1 is the best in the order asked.
struct LeaderboardEntry {
    std::string Username;
    std::int32_t Score = 0;
    std::int32_t Rank = 0;
    std::string Extra;
};

// Appends the entry as a compact JSON object: {"Username":..,"Score":..,"Rank":..,"Extra":..},
// strings escaped as the engine's JSON writer escapes them (quote, backslash and control
// characters; other UTF-8 passes through). The texts must be valid UTF-8, as the server's
// checks keep them.
void AppendEntryJson(std::string& out, const LeaderboardEntry& entry);
// The entries as a compact JSON array.
std::string EntriesJson(const std::vector<LeaderboardEntry>& entries);

}  // namespace mz::protocol
