/*
 * Exercises the engine's random source through its static calls, so the tests share one generator
 * state. Tests whose outcome depends on drawn values seed first, then draw many times and check
 * bounds, coverage and the mean.
 */
#include "platform/random/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace {

using engine::Random;

std::vector<float> Draws(std::uint32_t seed) {
    Random::Seed(seed);
    std::vector<float> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<float>(Random::Range(0, 1000)));
        draws.push_back(Random::Range(1.0f, 1.2f));
        draws.push_back(Random::Value());
    }
    return draws;
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
    EXPECT_EQ(Draws(42), Draws(42));
    EXPECT_NE(Draws(42), Draws(43));
}

TEST(RandomTest, IntegerRangeIncludesMinAndExcludesMax) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(4, 10);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    // 2000 draws over six values make missing one practically impossible, so a gap means a range
    // fault.
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7, 8, 9}));

    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
    }
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The span from kMin to kMax is 2^32 - 1, which overflows an int if subtracted as one.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(kMin, kMax), kMax);
}

TEST(RandomTest, AnEmptyOrInvertedIntegerRangeGivesItsMin) {
    struct Case {
        int min, max;
    };
    // Case{0, 1} is a valid range, but its max is excluded, so 0 is the sole result.
    for (auto [min, max] : {Case{4, 4}, Case{4, 1}, Case{0, 1}, Case{-5, -5}, Case{10, -10}}) {
        for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(min, max), min) << min << ".." << max;
    }
}

TEST(RandomTest, FloatDrawsStayWithinTheirBoundsBothIncluded) {
    Random::Seed(3);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float k = Random::Range(1.0f, 1.2f);
        ASSERT_GE(k, 1.0f);
        ASSERT_LE(k, 1.2f);
        const float dx = Random::Range(-100.0f, 100.0f);
        ASSERT_GE(dx, -100.0f);
        ASSERT_LE(dx, 100.0f);
    }
    // The mean's standard deviation is about 0.289 / sqrt(20000) = 0.002, so 0.02 leaves ample
    // room.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
