#include "platform/random/random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// Unseeded runs differ from each other; --seed (or a test) calls Seed for a repeatable run.
std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::uint32_t Next() {
    return static_cast<std::uint32_t>(Generator()());
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

namespace {

// A uniform draw in [0, span), span in 1..2^32 (a wider span is the caller's to handle):
// multiply-and-shift with rejection of the few values that would bias the low results.
template <class NextBits>
std::uint64_t Below(std::uint32_t span, NextBits next) {
    std::uint64_t product = std::uint64_t{next()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t{next()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return product >> 32;
}

// minimum + a uniform draw in [0, span), span in 1..2^32.
int Draw(int minimum, std::uint64_t wideSpan) {
    if (wideSpan > 0xffffffffu)  // every 32-bit value is one step of the range
        return static_cast<int>(static_cast<std::int64_t>(minimum) + Next());
    const std::uint64_t below = Below(static_cast<std::uint32_t>(wideSpan), Next);
    return static_cast<int>(static_cast<std::int64_t>(minimum) + static_cast<std::int64_t>(below));
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return Draw(minInclusive, static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                         static_cast<std::int64_t>(minInclusive)));
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) return minInclusive;
    return Draw(minInclusive, static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) -
                                                         static_cast<std::int64_t>(minInclusive)) +
                                  1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step outside the bounds.
    return std::clamp(value, std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // 24 random bits spread over [0, 1] so that both 0 and 1 can come up.
    constexpr double kSteps = double((1u << 24) - 1);
    return static_cast<float>(double(Next() >> 8) / kSteps);
}

std::size_t RandomStream::Index(std::size_t count) {
    if (count == 0) return 0;
    if (count > std::size_t{0xffffffffu})
        throw std::invalid_argument("RandomStream::Index: count above 2^32");
    return static_cast<std::size_t>(
        Below(static_cast<std::uint32_t>(count), [this] { return Next(); }));
}

float RandomStream::Uniform(float lo, float hi) {
    // One draw over 2^32, rounded to a float and kept below 1.
    float t = static_cast<float>(Next()) / 4294967296.0f;
    if (t >= 1.0f) t = std::nextafter(1.0f, 0.0f);
    return t * (hi - lo) + lo;
}

}  // namespace engine
