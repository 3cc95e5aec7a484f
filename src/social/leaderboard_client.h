#pragma once
// The leaderboard web service's client: fetch a board's entries, upload the player's entry, and
// give the device a new player identity. Requests go through the engine's web client, so nothing
// here blocks a frame; completions run on the main thread in a later frame. Failures never throw:
// the completion gets none (or false) and an error line says why.
//
// The service's routes, fields and entry record are those of protocol/leaderboard_protocol.h,
// shared with the server; the client uses /authorize, /get and /entry/upload.
// It also asks GET /rank?publicKey=&userGuid= for the identity's own entry (one JSON object;
// 404 while it has none on the board).
// A request succeeds exactly when the status is 200 (and, for a fetch, the body is a JSON array
// of entries; for the own rank, one entry object). Anything else is a failure with an error line. A 403 means the service does not
// know the identity: it is forgotten, and the next request asks for a new one.
//
// Uploads to one board go one at a time in the order they were made: while one is in flight, a
// newer upload waits, and a still newer one replaces the waiting one (the board keeps the last
// value sent, so an older score never lands after a newer one). A replaced upload's completion
// runs with the outcome of the upload that replaced it. Boards do not wait for each other.
//
// The identity is kept in the persistent store under "MzLeaderboardUserGuid" and asked for once,
// on the first request that needs it; requests made meanwhile wait for it. Without a service
// address or with an empty public key nothing is sent: the completion reports a failure.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_client.h"
#include "protocol/leaderboard_protocol.h"

using LeaderboardEntry = mz::protocol::LeaderboardEntry;

struct LeaderboardSettings {
    // The service's address, e.g. "https://board.example" (a path prefix is kept).
    std::string url;
    // The board this game writes to and reads from.
    std::string publicKey;
    // PEM file of the CA that signed a self-hosted service's certificate; empty: the system's.
    std::string caFile;

    bool Configured() const { return !url.empty() && !publicKey.empty(); }
};

class LeaderboardClient : public engine::EngineSystem {
  public:
    using FetchCompletion = std::function<void(std::optional<std::vector<LeaderboardEntry>>)>;
    using UploadCompletion = std::function<void(bool success)>;
    using OwnRankCompletion = std::function<void(std::optional<LeaderboardEntry>)>;

    static constexpr std::string_view kUserGuidKey = "MzLeaderboardUserGuid";

    static LeaderboardClient& Current() {
        return engine::Engine::Current().GetSystem<LeaderboardClient>();
    }

    const LeaderboardSettings& Settings() const { return _settings; }
    void SetSettings(LeaderboardSettings settings);

    // The entries in the order the service gives for the flag; none on failure.
    void FetchBoard(const std::string& publicKey, bool isInAscendingOrder,
                    FetchCompletion completion);
    // The device's own entry with its rank on the whole board; none on failure and while the
    // device has no entry there (a 404, logged as a plain line, not as an error).
    void FetchOwnRank(const std::string& publicKey, OwnRankCompletion completion);
    // The completion (if any) runs once, when the upload (or the newer one that replaced it
    // while it waited) has finished, with its success.
    void UploadEntry(const std::string& publicKey, const std::string& username, int score,
                     const std::string& extra, UploadCompletion completion = {});
    // Forgets the identity: the next request gets a new one, and the next upload a new entry.
    void ResetPlayerIdentity();

    // Whether the service can be reached: the device is online, or the service runs on this
    // machine (a loopback address) and the game is not forced offline.
    bool ServiceReachable() const;

    // The stored identity; empty before the first authorization.
    static std::string StoredUserGuid();
    // Parses a fetch response; none when it is not a JSON array of entry objects.
    static std::optional<std::vector<LeaderboardEntry>> ParseEntries(std::string_view body,
                                                                     std::string* error = nullptr);
    // Parses an own-rank response; none when it is not one entry object.
    static std::optional<LeaderboardEntry> ParseEntry(std::string_view body,
                                                      std::string* error = nullptr);

    void OnInput() override;

  private:
    // Runs `send` with the identity, asking the service for one first when none is stored;
    // `fail` runs when none can be had.
    void WithIdentity(std::function<void(const std::string&)> send, std::function<void()> fail);
    void Authorize();
    std::string Route(std::string_view path) const;
    // A completion that runs at the next poll, for requests that never leave the device.
    void Later(std::function<void()> completion);

    // An upload's values and the completions it answers (its own and those it replaced).
    struct Upload {
        std::string username;
        int score = 0;
        std::string extra;
        std::vector<UploadCompletion> completions;
    };
    // Each board's upload in flight and the one waiting behind it.
    struct BoardUploads {
        bool inFlight = false;
        std::optional<Upload> waiting;
    };
    void Send(const std::string& publicKey, Upload upload);
    // Runs the finished upload's completions after sending the board's waiting upload, if any.
    void Finished(const std::string& publicKey, std::vector<UploadCompletion>&& completions,
                  bool ok);

    LeaderboardSettings _settings;
    struct Waiting {
        std::function<void(const std::string&)> send;
        std::function<void()> fail;
    };
    std::vector<Waiting> _waiting;
    bool _authorizing = false;
    std::vector<std::function<void()>> _later;
    std::map<std::string, BoardUploads, std::less<>> _uploads;
};
