/*
 * Decides per key whether a call may go ahead, refilling that key's bucket from the time passed
 * since its last call; one mutex covers lookup, refill and pruning.
 */
#include "server/rate_limiter.h"

#include <algorithm>

namespace mz::server {

// A burst below 1 could never hold the whole token Allow takes.
RateLimiter::RateLimiter(double perSecond, double burst)
    : _perSecond(perSecond), _burst(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    if (_perSecond <= 0) return true;
    std::lock_guard lock(_mutex);
    Prune(now);
    auto [it, added] = _buckets.try_emplace(std::string(key), Bucket{_burst, now});
    Bucket& bucket = it->second;
    if (!added) {
        double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        // With 2 per second and a burst of 5, a bucket at 1 token holds 4 after 1.5 s and 5 after
        // 3 s.
        bucket.tokens = std::min(_burst, bucket.tokens + std::max(elapsed, 0.0) * _perSecond);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::Prune(Clock::time_point now) {
    if (now - _lastPrune < std::chrono::seconds(1)) return;
    _lastPrune = now;
    // A bucket idle this long is full even from zero, so erasing it loses nothing: try_emplace
    // makes a full one again.
    const double refill = _burst / _perSecond;
    std::erase_if(_buckets, [&](const auto& item) {
        return std::chrono::duration<double>(now - item.second.updated).count() >= refill;
    });
}

}  // namespace mz::server
