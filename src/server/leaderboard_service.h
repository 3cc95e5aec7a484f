#pragma once
// The routes of the leaderboard, apart from HTTP: each takes what the request carried and answers
// a status and a body. Bad input is refused before the store is touched, so a refused request
// changes nothing. Routes and field names: protocol/leaderboard_protocol.h.
//
//   GET  /authorize                      a new player identity, as the response text
//   GET  /get?publicKey=&userGuid=&isInAscendingOrder=
//                                        JSON array of {Username, Score, Rank, Extra}
//   GET  /rank?publicKey=&userGuid=[&isInAscendingOrder=false]
//                                        the player's own entry, one JSON object
//                                        {Username, Score, Rank, Extra}, ranked as /get ranks it
//                                        in that order (equal scores: who reached it first)
//   POST /entry/upload                   form: publicKey, username, score, extra, userGuid
//
// 400 malformed, missing or repeated fields, a username or extra with control or bidi control
// characters, a score outside the board's range; 403 an identity not on record; 404 an unknown
// board, or (on /rank, body "no entry") a player with no entry on the board yet; 429 too many
// uploads from one identity or one address; 500 the store failed; 503 the store cannot answer
// now (a database lock or statement past its time limit, the store file deleted or replaced
// while serving): nothing changed, try again later. Every refusal is one line of text.
//
// Over a store that counts changes, each board's top answer in each order is kept encoded and
// served again while the board's rows stay as they were (top_answer_cache.h); the player's check
// is still made on every fetch.

#include <cstddef>
#include <string>
#include <string_view>

#include "server/leaderboard_store.h"
#include "server/rate_limiter.h"
#include "server/top_answer_cache.h"

namespace mz::server {

struct ServiceOptions {
    int maxEntries = 100;
    std::size_t maxUsernameBytes = 128;
    std::size_t maxExtraBytes = 1024;
    // Uploads per second per identity (bursts of twice that); an address may make four times as
    // many, in bursts of twenty times, so one device seeding a board of bots gets through.
    // 0 turns the limits off.
    double uploadsPerSecond = 5;
};

struct Reply {
    int status = 200;
    std::string body;
    const char* contentType = "text/plain; charset=utf-8";
};

class LeaderboardService {
  public:
    LeaderboardService(LeaderboardStore& store, ServiceOptions options);

    Reply Authorize(std::string_view address);
    Reply Fetch(std::string_view query, std::string_view address);
    Reply OwnRank(std::string_view query, std::string_view address);
    Reply Upload(std::string_view contentType, std::string_view body, std::string_view address);

  private:
    LeaderboardStore& _store;
    ServiceOptions _options;
    RateLimiter _byIdentity;
    RateLimiter _byAddress;
    RateLimiter _authorizeByAddress;
    // Kept only over a store that counts changes.
    TopAnswerCache _answers;
};

}  // namespace mz::server
