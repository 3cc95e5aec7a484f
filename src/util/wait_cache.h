#pragma once
// Shared wait objects by exact duration, so routines that wait repeatedly allocate nothing after
// the first wait of each duration.
//
// Bounded: two callers wait as long as each frame, which on the real clock is a new duration nearly
// every frame. The cache keeps at most Capacity entries that nobody but the cache holds; past that
// it drops the least recently asked-for half of those. A wait still held by a caller is never
// dropped, so at any moment there is at most one wait object per duration and equal durations
// always share it. Durations compare exactly (NaN equals NaN, -0 equals 0).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

class MzWaitCacheBase {
  public:
    static constexpr std::size_t Capacity = 64;

    std::size_t Size() const { return _entries.size(); }

  protected:
    struct Entry {
        std::shared_ptr<const void> wait;
        std::uint64_t lastUse = 0;
    };
    static std::uint32_t KeyOf(float seconds);
    // The entry for the key, made by `make` when absent; trims the cache first when it is full.
    const std::shared_ptr<const void>& Find(float seconds,
                                            std::shared_ptr<const void> (*make)(float));

  private:
    void Trim();

    std::unordered_map<std::uint32_t, Entry> _entries;
    std::uint64_t _uses = 0;
};

template <class Wait>
class MzWaitCache : public MzWaitCacheBase {
  public:
    std::shared_ptr<const Wait> Get(float seconds) {
        return std::static_pointer_cast<const Wait>(
            Find(seconds, [](float s) -> std::shared_ptr<const void> {
                return std::make_shared<const Wait>(Wait{s});
            }));
    }
};
