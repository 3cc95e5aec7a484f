#include "platform/random/random.h"

#include <algorithm>
#include <random>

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

// minimum + a uniform draw in [0, span), span in 1..2^32.
int Draw(int minimum, std::uint64_t wideSpan) {
    if (wideSpan > 0xffffffffu)  // every 32-bit value is one step of the range
        return static_cast<int>(static_cast<std::int64_t>(minimum) + Next());
    const auto span = static_cast<std::uint32_t>(wideSpan);
    // Multiply-and-shift with rejection of the few values that would bias the low results.
    std::uint64_t product = std::uint64_t{Next()} * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = std::uint64_t{Next()} * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(minimum) +
                            static_cast<std::int64_t>(product >> 32));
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

}  // namespace engine
