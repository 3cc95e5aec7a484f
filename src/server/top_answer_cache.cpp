#include "server/top_answer_cache.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace mz::server {

std::string TopAnswerCache::Key(std::string_view publicKey, bool ascending) {
    std::string key(publicKey);
    key.push_back(ascending ? '+' : '-');
    return key;
}

std::optional<std::string> TopAnswerCache::Find(std::string_view publicKey, bool ascending,
                                                std::int64_t changes) const {
    const std::string key = Key(publicKey, ascending);
    std::shared_lock lock(_mutex);
    auto it = _answers.find(key);
    if (it == _answers.end() || it->second.changes != changes) return std::nullopt;
    return it->second.body;
}

void TopAnswerCache::Keep(std::string_view publicKey, bool ascending, const TopEntries& top,
                          int limit, std::string body) {
    Answer answer;
    answer.body = std::move(body);
    answer.changes = top.changes;
    answer.players = top.players;
    std::sort(answer.players.begin(), answer.players.end());
    answer.full = limit > 0 && top.entries.size() >= static_cast<std::size_t>(limit);
    if (!top.entries.empty()) answer.lastScore = top.entries.back().Score;
    std::unique_lock lock(_mutex);
    auto [it, made] = _answers.try_emplace(Key(publicKey, ascending));
    if (made || it->second.changes <= answer.changes) it->second = std::move(answer);
}

void TopAnswerCache::Uploaded(std::string_view publicKey, std::string_view player,
                              std::int32_t score, std::int64_t changes) {
    std::unique_lock lock(_mutex);
    for (bool ascending : {false, true}) {
        auto it = _answers.find(Key(publicKey, ascending));
        if (it == _answers.end()) continue;
        Answer& answer = it->second;
        // An answer at a later count already holds this upload; one further behind missed
        // another upload and is never served again.
        if (answer.changes >= changes) continue;
        const bool ranksAbove = ascending ? score < answer.lastScore : score > answer.lastScore;
        const bool listed =
            std::binary_search(answer.players.begin(), answer.players.end(), std::string(player));
        if (answer.changes == changes - 1 && answer.full && !listed && !ranksAbove)
            answer.changes = changes;
        else
            _answers.erase(it);
    }
}

}  // namespace mz::server
