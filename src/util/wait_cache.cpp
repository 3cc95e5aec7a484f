/*
 * Turns a wait's duration into an integer key, finds or makes the shared object under it, and
 * stamps each request with a running count that trimming then reads as age.
 */
#include "util/wait_cache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

std::uint32_t MzWaitCacheBase::KeyOf(float seconds) {
    // NaN has many bit patterns and -0 differs from 0 in the sign bit, so each is folded to one
    // key.
    if (std::isnan(seconds)) return 0x7fc00000u;
    if (seconds == 0.0f) return 0;
    return std::bit_cast<std::uint32_t>(seconds);
}

const std::shared_ptr<const void>& MzWaitCacheBase::Find(
    float seconds, std::shared_ptr<const void> (*make)(float)) {
    const std::uint32_t key = KeyOf(seconds);
    ++_uses;
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUse = _uses;
        return it->second.wait;
    }
    if (_entries.size() >= Capacity) Trim();
    Entry& entry = _entries[key];
    entry.wait = make(seconds);
    entry.lastUse = _uses;
    return entry.wait;
}

void MzWaitCacheBase::Trim() {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> unheld;
    for (const auto& [key, entry] : _entries)
        if (entry.wait.use_count() == 1) unheld.emplace_back(entry.lastUse, key);
    // Keep the most recently asked-for half; waits that callers hold stay whatever their count.
    if (unheld.size() <= Capacity / 2) return;
    // Pairs compare by stamp first, so the front part holds the oldest: with 40 unheld entries, 8
    // go and 32 stay.
    const std::size_t drop = unheld.size() - Capacity / 2;
    std::nth_element(unheld.begin(), unheld.begin() + static_cast<std::ptrdiff_t>(drop),
                     unheld.end());
    for (std::size_t i = 0; i < drop; ++i) _entries.erase(unheld[i].second);
}
