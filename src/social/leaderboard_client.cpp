#include "social/leaderboard_client.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/device/network.h"
#include "platform/json/json.h"
#include "platform/store/persistent_store.h"

using engine::Json;
using engine::Log;
using engine::Network;
using engine::PersistentStore;
using engine::WebClient;
using engine::WebResponse;
namespace json_detail = engine::json_detail;

namespace {

namespace wire = mz::protocol;

constexpr std::size_t kMaxUserGuid = 64;

// The identity as the service sent it, without surrounding white space; empty when it is not a
// short run of letters, digits and dashes.
std::string CleanUserGuid(std::string_view body) {
    const auto first = body.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = body.find_last_not_of(" \t\r\n");
    const std::string_view guid = body.substr(first, last - first + 1);
    if (guid.size() > kMaxUserGuid) return {};
    const bool plain = std::all_of(guid.begin(), guid.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-';
    });
    return plain ? std::string(guid) : std::string();
}

}  // namespace

void LeaderboardClient::SetSettings(LeaderboardSettings settings) {
    while (!settings.url.empty() && settings.url.back() == '/') settings.url.pop_back();
    if (!settings.url.empty())
        if (std::string refusal = WebClient::RefusalOf(settings.url); !refusal.empty())
            Log::Error("Leaderboard address not usable: {}", refusal);
    _settings = std::move(settings);
}

bool LeaderboardClient::ServiceReachable() const {
    if (Network::Reachable()) return true;
    return !Network::ForcedOffline() && WebClient::IsLoopbackUrl(_settings.url);
}

std::string LeaderboardClient::StoredUserGuid() {
    return PersistentStore::Get().GetString(kUserGuidKey);
}

std::string LeaderboardClient::Route(std::string_view path) const {
    return _settings.url + std::string(path);
}

void LeaderboardClient::Later(std::function<void()> completion) {
    _later.push_back(std::move(completion));
}

void LeaderboardClient::OnInput() {
    auto due = std::move(_later);
    _later.clear();
    for (auto& completion : due)
        if (completion) completion();
}

void LeaderboardClient::WithIdentity(std::function<void(const std::string&)> send,
                                     std::function<void()> fail) {
    if (std::string guid = StoredUserGuid(); !guid.empty()) {
        send(guid);
        return;
    }
    _waiting.push_back({std::move(send), std::move(fail)});
    if (!_authorizing) Authorize();
}

void LeaderboardClient::Authorize() {
    _authorizing = true;
    WebClient::Current().Get(
        Route(wire::kAuthorizeRoute),
        [this](const WebResponse& r) {
            _authorizing = false;
            std::string guid;
            if (r.status == 200 && r.error.empty()) {
                guid = CleanUserGuid(r.body);
                if (guid.empty()) Log::Error("Leaderboard authorization failed: not an identity");
            } else {
                Log::Error("Leaderboard authorization failed: {}", r.Describe());
            }
            if (!guid.empty() && !PersistentStore::Get().SetString(kUserGuidKey, guid))
                guid.clear();  // the store has logged why; the requests fail with it
            auto waiting = std::move(_waiting);
            _waiting.clear();
            for (auto& w : waiting) {
                if (guid.empty()) {
                    if (w.fail) w.fail();
                } else {
                    w.send(guid);
                }
            }
        },
        _settings.caFile);
}

void LeaderboardClient::ResetPlayerIdentity() {
    PersistentStore::Get().DeleteKey(kUserGuidKey);
}

namespace {

// One entry object; the reason in `why` when it is not one.
std::optional<LeaderboardEntry> ReadEntry(const Json& item, std::string& why) {
    if (!item.is_object()) {
        why = "an entry is not an object";
        return std::nullopt;
    }
    LeaderboardEntry e;
    const auto name = item.find(wire::kUsernameMember);
    const auto score = item.find(wire::kScoreMember);
    const auto rank = item.find(wire::kRankMember);
    if (name == item.end() || !name->is_string()) {
        why = "an entry has no Username";
        return std::nullopt;
    }
    if (score == item.end() || !json_detail::ReadValue(*score, e.Score)) {
        why = "an entry has no whole-number Score";
        return std::nullopt;
    }
    if (rank == item.end() || !json_detail::ReadValue(*rank, e.Rank)) {
        why = "an entry has no whole-number Rank";
        return std::nullopt;
    }
    e.Username = name->get<std::string>();
    if (const auto extra = item.find(wire::kExtraMember); extra != item.end() && extra->is_string())
        e.Extra = extra->get<std::string>();
    return e;
}

}  // namespace

std::optional<std::vector<LeaderboardEntry>> LeaderboardClient::ParseEntries(std::string_view body,
                                                                             std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<LeaderboardEntry>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    auto parsed = engine::ParseJson(body);
    if (!parsed) return fail("not JSON");
    if (!parsed->is_array()) return fail("not a JSON array");
    std::vector<LeaderboardEntry> entries;
    entries.reserve(parsed->size());
    for (const Json& item : *parsed) {
        std::string why;
        auto e = ReadEntry(item, why);
        if (!e) return fail(std::move(why));
        entries.push_back(std::move(*e));
    }
    return entries;
}

std::optional<LeaderboardEntry> LeaderboardClient::ParseEntry(std::string_view body,
                                                              std::string* error) {
    auto parsed = engine::ParseJson(body);
    std::string why = "not JSON";
    std::optional<LeaderboardEntry> e;
    if (parsed) e = ReadEntry(*parsed, why);
    if (!e && error) *error = std::move(why);
    return e;
}

void LeaderboardClient::FetchOwnRank(const std::string& publicKey, OwnRankCompletion completion) {
    auto failed = [completion] {
        if (completion) completion(std::nullopt);
    };
    if (_settings.url.empty() || publicKey.empty()) {
        Log::Error("Leaderboard own rank skipped: {}", _settings.url.empty()
                                                           ? "no leaderboard address is set"
                                                           : "the public key is empty");
        Later(failed);
        return;
    }
    WithIdentity(
        [this, publicKey, completion = std::move(completion)](const std::string& guid) {
            const std::string url = fmt::format(
                "{}?{}={}&{}={}", Route(wire::kRankRoute), wire::kPublicKeyField,
                WebClient::UrlEncode(publicKey), wire::kUserGuidField, WebClient::UrlEncode(guid));
            WebClient::Current().Get(
                url,
                [guid, completion](const WebResponse& r) {
                    if (r.status == 404 && r.error.empty()) {
                        Log::Info("Leaderboard own rank: this player has no entry yet");
                        if (completion) completion(std::nullopt);
                        return;
                    }
                    if (r.status != 200 || !r.error.empty()) {
                        Log::Error("Leaderboard own rank failed: {}", r.Describe());
                        if (r.status == 403 && StoredUserGuid() == guid)
                            PersistentStore::Get().DeleteKey(kUserGuidKey);
                        if (completion) completion(std::nullopt);
                        return;
                    }
                    std::string why;
                    auto entry = ParseEntry(r.body, &why);
                    if (!entry) Log::Error("Leaderboard own rank failed: the answer is {}", why);
                    if (completion) completion(std::move(entry));
                },
                _settings.caFile);
        },
        failed);
}

void LeaderboardClient::FetchBoard(const std::string& publicKey, bool isInAscendingOrder,
                                   FetchCompletion completion) {
    auto failed = [completion] {
        if (completion) completion(std::nullopt);
    };
    if (_settings.url.empty() || publicKey.empty()) {
        Log::Error("Leaderboard fetch skipped: {}", _settings.url.empty()
                                                        ? "no leaderboard address is set"
                                                        : "the public key is empty");
        Later(failed);
        return;
    }
    WithIdentity(
        [this, publicKey, isInAscendingOrder,
         completion = std::move(completion)](const std::string& guid) {
            const std::string url = fmt::format(
                "{}?{}={}&{}={}&{}={}", Route(wire::kFetchRoute), wire::kPublicKeyField,
                WebClient::UrlEncode(publicKey), wire::kUserGuidField, WebClient::UrlEncode(guid),
                wire::kAscendingField, isInAscendingOrder ? "true" : "false");
            WebClient::Current().Get(
                url,
                [guid, completion](const WebResponse& r) {
                    if (r.status != 200 || !r.error.empty()) {
                        Log::Error("Leaderboard fetch failed: {}", r.Describe());
                        if (r.status == 403 && StoredUserGuid() == guid)
                            PersistentStore::Get().DeleteKey(kUserGuidKey);
                        if (completion) completion(std::nullopt);
                        return;
                    }
                    std::string why;
                    auto entries = ParseEntries(r.body, &why);
                    if (!entries) Log::Error("Leaderboard fetch failed: the answer is {}", why);
                    if (completion) completion(std::move(entries));
                },
                _settings.caFile);
        },
        failed);
}

void LeaderboardClient::UploadEntry(const std::string& publicKey, const std::string& username,
                                    int score, const std::string& extra,
                                    UploadCompletion completion) {
    if (_settings.url.empty() || publicKey.empty()) {
        Log::Error("Leaderboard upload skipped: {}", _settings.url.empty()
                                                         ? "no leaderboard address is set"
                                                         : "the public key is empty");
        Later([completion] {
            if (completion) completion(false);
        });
        return;
    }
    Upload upload{username, score, extra, {}};
    BoardUploads& board = _uploads[publicKey];
    if (board.waiting)  // replaced: its completions wait for the newer value's outcome
        upload.completions = std::move(board.waiting->completions);
    if (completion) upload.completions.push_back(std::move(completion));
    if (board.inFlight) {
        board.waiting = std::move(upload);
        return;
    }
    Send(publicKey, std::move(upload));
}

void LeaderboardClient::Send(const std::string& publicKey, Upload upload) {
    _uploads[publicKey].inFlight = true;
    auto completions =
        std::make_shared<std::vector<UploadCompletion>>(std::move(upload.completions));
    WithIdentity(
        [this, publicKey, upload = std::move(upload), completions](const std::string& guid) {
            WebClient::Current().PostForm(
                Route(wire::kUploadRoute),
                {{std::string(wire::kPublicKeyField), publicKey},
                 {std::string(wire::kUsernameField), upload.username},
                 {std::string(wire::kScoreField), std::to_string(upload.score)},
                 {std::string(wire::kExtraField), upload.extra},
                 {std::string(wire::kUserGuidField), guid}},
                [this, publicKey, guid, username = upload.username, score = upload.score,
                 completions](const WebResponse& r) {
                    const bool ok = r.status == 200 && r.error.empty();
                    if (ok) Log::Dev("Leaderboard entry uploaded: {} with {}", username, score);
                    if (!ok) {
                        Log::Error("Leaderboard upload failed: {}", r.Describe());
                        if (r.status == 403 && StoredUserGuid() == guid)
                            PersistentStore::Get().DeleteKey(kUserGuidKey);
                    }
                    Finished(publicKey, std::move(*completions), ok);
                },
                _settings.caFile);
        },
        [this, publicKey, completions] { Finished(publicKey, std::move(*completions), false); });
}

void LeaderboardClient::Finished(const std::string& publicKey,
                                 std::vector<UploadCompletion>&& completions, bool ok) {
    // Taken out of the caller's list, so they run once even if a second callback finishes too.
    const std::vector<UploadCompletion> toRun = std::move(completions);
    // The board's state is settled before any completion runs, so a completion may upload again.
    if (auto board = _uploads.find(publicKey); board != _uploads.end()) {
        if (board->second.waiting) {
            Upload next = std::move(*board->second.waiting);
            board->second.waiting.reset();
            Send(publicKey, std::move(next));
        } else {
            _uploads.erase(board);
        }
    }
    for (const auto& completion : toRun)
        if (completion) completion(ok);
}
