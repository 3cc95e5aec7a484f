#include "server/leaderboard_service.h"

#include <exception>

#include "platform/core/log.h"
#include "protocol/leaderboard_protocol.h"
#include "server/form.h"
#include "server/identity.h"
#include "server/refusal_log.h"
#include "server/text_checks.h"

namespace mz::server {

using engine::Log;
namespace wire = protocol;

namespace {

Reply Refuse(int status, std::string_view route, std::string_view reason,
             std::string_view identity = {}) {
    const std::string kind = fmt::format("requests refused with {}", status);
    if (identity.empty())
        RefusalLog::Shared().Note(kind, fmt::format("{} {}: {}", route, status, reason));
    else
        RefusalLog::Shared().Note(kind, fmt::format("{} {} (player {}): {}", route, status,
                                                    IdentityTag(identity), reason));
    return Reply{status, std::string(reason) + "\n"};
}

Reply StoreFailed(std::string_view route, const std::exception& error) {
    if (dynamic_cast<const StoreUnavailable*>(&error)) {
        Log::Error("{} 503: {}", route, error.what());
        return Reply{503, "storage unavailable, try again later\n"};
    }
    Log::Error("{} 500: {}", route, error.what());
    return Reply{500, "storage failed\n"};
}

// A text field other players will see: valid UTF-8 without NUL, control or bidi characters.
std::optional<std::string> TextProblem(std::string_view name, std::string_view text) {
    if (!IsValidUtf8(text) || text.find('\0') != std::string_view::npos)
        return fmt::format("{} is not valid UTF-8 text", name);
    if (std::string unsafe = UnsafeCharacterIn(text); !unsafe.empty())
        return fmt::format("{} holds {}", name, unsafe);
    return std::nullopt;
}

// The named fields, each exactly once; on failure `reply` says why.
struct Fields {
    // Can hold a value even when `reply` is set (a missing field is found after parsing), so
    // callers test `reply` first.
    std::optional<FormFields> form;
    std::optional<Reply> reply;
};

Fields Require(std::string_view route, std::string_view text,
               std::initializer_list<std::string_view> names) {
    Fields out;
    out.form = FormFields::Parse(text);
    if (!out.form) {
        out.reply = Refuse(400, route, "malformed escape in the fields");
        return out;
    }
    // Fields outside the list are not looked at, so extra ones pass. With several problems, the
    // first name in list order decides the reply.
    for (std::string_view name : names) {
        int count = out.form->Count(name);
        if (count == 0) {
            out.reply = Refuse(400, route, fmt::format("missing field {}", name));
            return out;
        }
        if (count > 1) {
            out.reply = Refuse(400, route, fmt::format("repeated field {}", name));
            return out;
        }
    }
    return out;
}

}  // namespace

// At the default of 5 uploads a second an identity gets 5 with bursts of 10, an address 20 with
// bursts of 100. New identities have a limiter of their own, at the address figures.
LeaderboardService::LeaderboardService(LeaderboardStore& store, ServiceOptions options)
    : _store(store),
      _options(options),
      _byIdentity(options.uploadsPerSecond, options.uploadsPerSecond * 2),
      _byAddress(options.uploadsPerSecond * 4, options.uploadsPerSecond * 20),
      _authorizeByAddress(options.uploadsPerSecond * 4, options.uploadsPerSecond * 20) {}

Reply LeaderboardService::Authorize(std::string_view address) {
    constexpr std::string_view route = wire::kAuthorizeRoute;
    if (!_authorizeByAddress.Allow(address))
        return Refuse(429, route, "too many new identities from this address");
    try {
        std::string identity = NewToken();
        _store.AddPlayer(IdentityDigest(identity));
        return Reply{200, identity};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

Reply LeaderboardService::Fetch(std::string_view query, std::string_view address) {
    (void)address;
    constexpr std::string_view route = wire::kFetchRoute;
    auto fields =
        Require(route, query, {wire::kPublicKeyField, wire::kUserGuidField, wire::kAscendingField});
    if (fields.reply) return *fields.reply;
    const FormFields& form = *fields.form;
    auto ascending = ParseFlag(*form.Single(wire::kAscendingField));
    if (!ascending) return Refuse(400, route, "isInAscendingOrder is not true or false");
    std::string_view identity = *form.Single(wire::kUserGuidField);
    std::string_view publicKey = *form.Single(wire::kPublicKeyField);
    if (!IsTokenFormat(publicKey)) return Refuse(404, route, "unknown board");
    try {
        const std::string player = IdentityDigest(identity);
        const bool counted = _store.CountsChanges();
        if (counted) {
            BoardChanges changes = _store.Changes(publicKey, player);
            if (changes.outcome == Outcome::UnknownBoard)
                return Refuse(404, route, "unknown board");
            if (changes.outcome == Outcome::UnknownPlayer)
                return Refuse(403, route, "unknown identity", identity);
            if (auto kept = _answers.Find(publicKey, *ascending, changes.count))
                return Reply{200, std::move(*kept), "application/json"};
        }
        TopEntries top = _store.Top(publicKey, player, *ascending, _options.maxEntries);
        if (top.outcome == Outcome::UnknownBoard) return Refuse(404, route, "unknown board");
        if (top.outcome == Outcome::UnknownPlayer)
            return Refuse(403, route, "unknown identity", identity);
        std::string body = wire::EntriesJson(top.entries);
        if (counted) _answers.Keep(publicKey, *ascending, top, _options.maxEntries, body);
        return Reply{200, std::move(body), "application/json"};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

Reply LeaderboardService::OwnRank(std::string_view query, std::string_view address) {
    (void)address;
    constexpr std::string_view route = wire::kRankRoute;
    auto fields = Require(route, query, {wire::kPublicKeyField, wire::kUserGuidField});
    if (fields.reply) return *fields.reply;
    const FormFields& form = *fields.form;
    // The order is optional here: best first unless asked.
    bool ascending = false;
    if (int count = form.Count(wire::kAscendingField); count > 1) {
        return Refuse(400, route, "repeated field isInAscendingOrder");
    } else if (count == 1) {
        auto flag = ParseFlag(*form.Single(wire::kAscendingField));
        if (!flag) return Refuse(400, route, "isInAscendingOrder is not true or false");
        ascending = *flag;
    }
    std::string_view identity = *form.Single(wire::kUserGuidField);
    std::string_view publicKey = *form.Single(wire::kPublicKeyField);
    if (!IsTokenFormat(publicKey)) return Refuse(404, route, "unknown board");
    try {
        OwnEntry own = _store.Rank(publicKey, IdentityDigest(identity), ascending);
        switch (own.outcome) {
            case Outcome::UnknownBoard:
                return Refuse(404, route, "unknown board");
            case Outcome::UnknownPlayer:
                return Refuse(403, route, "unknown identity", identity);
            case Outcome::NoEntry:
                return Reply{404, "no entry\n"};
            case Outcome::ScoreOutOfRange:
            case Outcome::Done:
                break;
        }
        std::string body;
        wire::AppendEntryJson(body, own.entry);
        return Reply{200, std::move(body), "application/json"};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

Reply LeaderboardService::Upload(std::string_view contentType, std::string_view body,
                                 std::string_view address) {
    constexpr std::string_view route = wire::kUploadRoute;
    // The media type may carry parameters ("; charset=utf-8").
    std::string_view mediaType = contentType.substr(0, contentType.find(';'));
    while (mediaType.ends_with(' ')) mediaType.remove_suffix(1);
    if (mediaType != "application/x-www-form-urlencoded")
        return Refuse(400, route, "the body is not application/x-www-form-urlencoded");
    auto fields = Require(route, body,
                          {wire::kPublicKeyField, wire::kUsernameField, wire::kScoreField,
                           wire::kExtraField, wire::kUserGuidField});
    if (fields.reply) return *fields.reply;
    const FormFields& form = *fields.form;

    EntryUpload upload;
    auto score = ParseInt32(*form.Single(wire::kScoreField));
    if (!score) return Refuse(400, route, "score is not a 32-bit integer");
    upload.score = *score;
    std::string_view username = *form.Single(wire::kUsernameField);
    if (username.empty() || username.size() > _options.maxUsernameBytes)
        return Refuse(400, route,
                      fmt::format("username must be 1 to {} bytes", _options.maxUsernameBytes));
    if (auto problem = TextProblem("username", username)) return Refuse(400, route, *problem);
    std::string_view extra = *form.Single(wire::kExtraField);
    if (extra.size() > _options.maxExtraBytes)
        return Refuse(400, route,
                      fmt::format("extra is longer than {} bytes", _options.maxExtraBytes));
    if (auto problem = TextProblem("extra", extra)) return Refuse(400, route, *problem);
    std::string_view identity = *form.Single(wire::kUserGuidField);

    upload.player = IdentityDigest(identity);
    if (!_byAddress.Allow(address)) return Refuse(429, route, "too many uploads from this address");
    if (!_byIdentity.Allow(upload.player))
        return Refuse(429, route, "too many uploads from this identity", identity);

    upload.publicKey = *form.Single(wire::kPublicKeyField);
    if (!IsTokenFormat(upload.publicKey)) return Refuse(404, route, "unknown board");
    upload.username = username;
    upload.extra = extra;
    try {
        std::int64_t changes = 0;
        const Outcome outcome = _store.Upload(upload, &changes);
        if (outcome == Outcome::Done && _store.CountsChanges())
            _answers.Uploaded(upload.publicKey, upload.player, upload.score, changes);
        switch (outcome) {
            case Outcome::UnknownBoard:
                return Refuse(404, route, "unknown board");
            case Outcome::UnknownPlayer:
                return Refuse(403, route, "unknown identity", identity);
            case Outcome::ScoreOutOfRange:
                return Refuse(400, route, "score is outside the board's range");
            case Outcome::NoEntry:
            case Outcome::Done:
                break;
        }
        return Reply{200, "stored\n"};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

}  // namespace mz::server
