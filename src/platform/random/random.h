#pragma once
// The game's one global random generator. Seeding makes every later draw repeatable, on any
// platform: the mapping from raw bits to ranges is our own, not the standard library's
// distributions (whose results differ between implementations). Main thread only.

#include <cstddef>
#include <cstdint>
#include <random>

namespace engine {

// A random sequence of its own, for a player or tool that must not share the game's draws (the
// bot): a seed gives the same draws on every platform and C++ library. Its two draws map the raw
// bits as the desktop's standard library maps a 32-bit generator's, so the desktop's seeded bot runs
// draw what they always drew; the standard distributions themselves are not used, since the web
// build's library maps the same bits to other numbers.
class RandomStream {
  public:
    explicit RandomStream(std::uint32_t seed) : _generator(seed) {}

    // The next raw 32 bits.
    std::uint32_t Next() { return static_cast<std::uint32_t>(_generator()); }
    // Uniform index in [0, count); 0 when count is 0. Counts above 2^32 are not drawn from.
    std::size_t Index(std::size_t count);
    // Uniform float in [lo, hi): hi itself never comes up (unless lo == hi).
    float Uniform(float lo, float hi);

  private:
    std::mt19937 _generator;
};

class Random {
  public:
    // Restarts the sequence; the same seed gives the same draws.
    static void Seed(std::uint32_t seed);

    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform integer in [minInclusive, maxInclusive], for any pair of ints (the whole int range
    // included); minInclusive when the range is inverted.
    static int RangeInclusive(int minInclusive, int maxInclusive);
    // Uniform float between the two bounds, both included.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    static float Value();

    Random() = delete;
};

}  // namespace engine
