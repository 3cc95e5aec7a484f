#include "server/leaderboard_service.h"

#include <exception>

#include "platform/core/log.h"
#include "server/form.h"
#include "server/identity.h"
#include "server/refusal_log.h"
#include "server/text_checks.h"

namespace mz::server {

using engine::Log;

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
    Log::Error("{} 500: {}", route, error.what());
    return Reply{500, "storage failed\n"};
}

// The named fields, each exactly once; on failure `reply` says why.
struct Fields {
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

LeaderboardService::LeaderboardService(LeaderboardStore& store, ServiceOptions options)
    : _store(store),
      _options(options),
      _byIdentity(options.uploadsPerSecond, options.uploadsPerSecond * 2),
      _byAddress(options.uploadsPerSecond * 4, options.uploadsPerSecond * 20),
      _authorizeByAddress(options.uploadsPerSecond * 4, options.uploadsPerSecond * 20) {}

Reply LeaderboardService::Authorize(std::string_view address) {
    constexpr std::string_view route = "/authorize";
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
    constexpr std::string_view route = "/get";
    auto fields = Require(route, query, {"publicKey", "userGuid", "isInAscendingOrder"});
    if (fields.reply) return *fields.reply;
    const FormFields& form = *fields.form;
    auto ascending = ParseFlag(*form.Single("isInAscendingOrder"));
    if (!ascending) return Refuse(400, route, "isInAscendingOrder is not true or false");
    std::string_view identity = *form.Single("userGuid");
    std::string_view publicKey = *form.Single("publicKey");
    if (!IsTokenFormat(publicKey)) return Refuse(404, route, "unknown board");
    try {
        TopEntries top = _store.Top(publicKey, IdentityDigest(identity), *ascending,
                                    _options.maxEntries);
        if (top.outcome == Outcome::UnknownBoard) return Refuse(404, route, "unknown board");
        if (top.outcome == Outcome::UnknownPlayer)
            return Refuse(403, route, "unknown identity", identity);
        return Reply{200, engine::ToJsonText(top.entries), "application/json"};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

Reply LeaderboardService::Upload(std::string_view contentType, std::string_view body,
                                 std::string_view address) {
    constexpr std::string_view route = "/entry/upload";
    // The media type may carry parameters ("; charset=utf-8").
    std::string_view mediaType = contentType.substr(0, contentType.find(';'));
    while (mediaType.ends_with(' ')) mediaType.remove_suffix(1);
    if (mediaType != "application/x-www-form-urlencoded")
        return Refuse(400, route, "the body is not application/x-www-form-urlencoded");
    auto fields = Require(route, body, {"publicKey", "username", "score", "extra", "userGuid"});
    if (fields.reply) return *fields.reply;
    const FormFields& form = *fields.form;

    EntryUpload upload;
    auto score = ParseInt32(*form.Single("score"));
    if (!score) return Refuse(400, route, "score is not a 32-bit integer");
    upload.score = *score;
    std::string_view username = *form.Single("username");
    if (username.empty() || username.size() > _options.maxUsernameBytes)
        return Refuse(400, route,
                      fmt::format("username must be 1 to {} bytes", _options.maxUsernameBytes));
    if (!IsValidUtf8(username) || username.find('\0') != std::string_view::npos)
        return Refuse(400, route, "username is not valid UTF-8 text");
    std::string_view extra = *form.Single("extra");
    if (extra.size() > _options.maxExtraBytes)
        return Refuse(400, route,
                      fmt::format("extra is longer than {} bytes", _options.maxExtraBytes));
    if (!IsValidUtf8(extra) || extra.find('\0') != std::string_view::npos)
        return Refuse(400, route, "extra is not valid UTF-8 text");
    std::string_view identity = *form.Single("userGuid");

    upload.player = IdentityDigest(identity);
    if (!_byAddress.Allow(address)) return Refuse(429, route, "too many uploads from this address");
    if (!_byIdentity.Allow(upload.player))
        return Refuse(429, route, "too many uploads from this identity", identity);

    upload.publicKey = *form.Single("publicKey");
    if (!IsTokenFormat(upload.publicKey)) return Refuse(404, route, "unknown board");
    upload.username = username;
    upload.extra = extra;
    try {
        switch (_store.Upload(upload)) {
            case Outcome::UnknownBoard: return Refuse(404, route, "unknown board");
            case Outcome::UnknownPlayer: return Refuse(403, route, "unknown identity", identity);
            case Outcome::Done: break;
        }
        return Reply{200, "stored\n"};
    } catch (const std::exception& e) {
        return StoreFailed(route, e);
    }
}

}  // namespace mz::server
