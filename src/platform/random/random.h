#pragma once
// The game's one global random generator. Seeding makes every later draw repeatable, on any
// platform: the mapping from raw bits to ranges is our own, not the standard library's
// distributions (whose results differ between implementations). Main thread only.

#include <cstdint>

namespace engine {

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
