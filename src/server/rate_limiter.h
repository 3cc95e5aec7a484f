#pragma once
// Token buckets by key (an address, an identity digest): each key may act `perSecond` times a
// second on average and `burst` times at once. Buckets that have refilled are forgotten, so the
// table stays as small as the set of keys active in the last few seconds.

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace mz::server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // perSecond <= 0 lets everything through.
    RateLimiter(double perSecond, double burst);

    // Takes one token for `key`; false when its bucket is empty.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point updated;
    };
    void Prune(Clock::time_point now);

    double _perSecond;
    double _burst;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    Clock::time_point _lastPrune{};
};

}  // namespace mz::server
