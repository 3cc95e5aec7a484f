/*
 * Checks the helper functions for number text, letters, curves, object lists, sorting, materials
 * and cached waits. Pure functions are tested with tables or direct calls, while the fixture
 * supplies an engine to tests that need scene objects, stored points or running routines. Expected
 * values sit mostly on edges: exact halves, parameters outside the curve, duplicates, signed zero
 * and NaN. The wait tests go from the cache's identity and size to a routine that suspends on the
 * cached objects.
 */
#include "util/utilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/persistent_store.h"
#include "util/material_constants.h"
#include "util/wait_cache.h"

namespace {

// Each test gets its own engine, so objects made by one test are not in the scene of the next.
class UtilitiesTest : public ::testing::Test {
  protected:
    engine::Engine eng;
    engine::GameObject& Object(const char* name, glm::vec3 pos = glm::vec3(0),
                               const char* tag = "Untagged") {
        auto& go = eng.ActiveScene().CreateObject(name);
        go.GetTransform().SetPosition(pos);
        go.Tag = tag;
        return go;
    }
};

}  // namespace

TEST(Shorthand, AbbreviatesByThousandsWithTwoDecimalsRoundedHalfToEven) {
    // Rows marked asInt run through both the int32 and the double overload. The others are
    // fractions, which the cast would truncate, or lie outside the int32 range, where the cast is
    // undefined.
    struct Case {
        double value;
        bool asInt;
        const char* text;
    };
    // A value is divided by 1000 until it falls below 1000 or the suffixes run out, then rounded
    // to two decimals with trailing zeros dropped. So 1125 becomes 1.125 and "1.12K", while 999999
    // becomes 999.999, which rounds to 1000 but keeps its K. D is the last suffix, so 1e40 leaves
    // 1e7 in front of it. Negative numbers are not shortened.
    const std::vector<Case> cases = {
        {0, true, "0"},
        {999, true, "999"},
        {1000, true, "1K"},
        {1500, true, "1.5K"},
        {1234, true, "1.23K"},
        {1125, true, "1.12K"},  // exact half: to even
        {1375, true, "1.38K"},
        {1005, true, "1K"},  // 1.005 is a hair below the half in binary
        {1.5 * 1000 * 1000, true, "1.5M"},
        {1000 * 1000 - 1, true, "1000K"},  // the suffix is chosen before rounding
        {2147483647, true, "2.15B"},
        {-5000, true, "-5000"},
        {1e40, false, "10000000D"},
        {1e60, false, "9.999999999999999E+26D"},  // eleven divisions, no rounding past 1E+16
        {0.125, false, "0.12"},
        {12.3456, false, "12.35"},
        {1e12, false, "1T"},
        {4.2e21, false, "4.2S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.asInt) {
            EXPECT_EQ(MzUtilities::ConvertNumberToShorthand(static_cast<std::int32_t>(c.value)),
                      c.text);
        }
        EXPECT_EQ(MzUtilities::ConvertNumberToShorthand(c.value), c.text);
    }
    EXPECT_EQ(MzUtilities::ConvertNumberToShorthand(1.1f), "1.1");  // widened, then rounded
    EXPECT_EQ(MzUtilities::ConvertNumberToShorthand(2500.0f), "2.5K");
}

TEST(Shorthand, RejectsOtherNumberTypes) {
    // Returns the error text, or "no error" if nothing was thrown, so a type accepted by mistake
    // shows up as a text mismatch.
    auto message = [](auto number) {
        try {
            MzUtilities::ConvertNumberToShorthand(number);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(std::int64_t{5}), "Unsupported number type.");
    EXPECT_EQ(message(5u), "Unsupported number type.");
    EXPECT_EQ(message(std::int16_t{5}), "Unsupported number type.");
    EXPECT_EQ(message(5.0L), "Unsupported number type.");
}

TEST(TextChecks, CountOnlyAsciiLettersAsLetters) {
    struct Case {
        const char* text;
        bool spaces, letters, onlyLetters, startsWithLetter;
        const char* extracted;
    };
    // The texts are UTF-8, and bytes outside ASCII are not letters: "Zoë" yields "Zo". Tabs and
    // the no-break space do count as spaces. That literal is split before its B because a hex
    // escape takes all the hex digits after it and would swallow the letter.
    const std::vector<Case> cases = {
        {"", false, false, false, false, ""},
        {"Mia", false, true, true, true, "Mia"},
        {"Mia 42", true, true, false, true, "Mia"},
        {"abc1", false, true, false, true, "abc"},
        {"1abc", false, true, false, false, "abc"},
        {"Zoë", false, true, false, true, "Zo"},
        {"Ωmega", false, true, false, false, "mega"},
        {"Ana\tB", true, true, false, true, "AnaB"},
        {"Ana\xC2\xA0"
         "B",
         true, true, false, true, "AnaB"},  // no-break space
        {"日本", false, false, false, false, ""},
        {"42", false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MzUtilities::ContainSpaces(c.text), c.spaces);
        EXPECT_EQ(MzUtilities::ContainLetters(c.text), c.letters);
        EXPECT_EQ(MzUtilities::ContainOnlyLetters(c.text), c.onlyLetters);
        EXPECT_EQ(MzUtilities::StartsWithLetter(c.text), c.startsWithLetter);
        EXPECT_EQ(MzUtilities::ExtractLetters(c.text), c.extracted);
    }
}

TEST(BezierPoint, RunsFromTheFirstToTheFourthPointThroughTheBuiltControlPoints) {
    // The fifth point is far away on purpose: if the curve used it, the end point and the middle
    // would be visibly off.
    const std::vector<glm::vec3> p = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {99, 99, 99}};
    EXPECT_EQ(MzUtilities::CalculateBezierPoint(p, 0), p[0]);
    // Parameters below 0 or above 1 are clamped to the ends and do not extrapolate.
    EXPECT_EQ(MzUtilities::CalculateBezierPoint(p, -2), p[0]);
    EXPECT_EQ(MzUtilities::CalculateBezierPoint(p, 1), p[3]);
    EXPECT_EQ(MzUtilities::CalculateBezierPoint(p, 5), p[3]);
    // Control points (0,0), (2,0), (3,1.5), (5,3), (0,3) weighted 1:4:6:4:1 at the middle.
    const glm::vec3 mid = MzUtilities::CalculateBezierPoint(p, 0.5f);
    // x is (1*0 + 4*2 + 6*3 + 4*5 + 1*0) / 16 = 46 / 16 = 2.875, and y is (6*1.5 + 4*3 + 1*3) / 16
    // = 24 / 16 = 1.5.
    EXPECT_NEAR(mid.x, 2.875f, 1e-5f);
    EXPECT_NEAR(mid.y, 1.5f, 1e-5f);
    EXPECT_NEAR(mid.z, 0.0f, 1e-5f);
    EXPECT_THROW(MzUtilities::CalculateBezierPoint(std::span(p).first(3), 0.5f), std::out_of_range);
}

TEST_F(UtilitiesTest, TagFilterKeepsEachMatchOnceInFirstOrder) {
    auto* a = &Object("a", {}, "Selectable");
    auto* b = &Object("b", {}, "Draggable");
    auto* c = &Object("c", {}, "Selectable");
    // c stands before a, so the result must follow the input order and not the order of creation.
    // The repeats and the null entry must drop out.
    const std::vector<engine::GameObject*> in = {c, a, b, c, a, nullptr};
    EXPECT_EQ(MzUtilities::TagFilter(in, "Selectable"), (std::vector<engine::GameObject*>{c, a}));
    // Tags are compared with case.
    EXPECT_TRUE(MzUtilities::TagFilter(in, "selectable").empty());
}

TEST_F(UtilitiesTest, PointsFilterAllowsPricesUpToTheCurrentPoints) {
    // These two checks rely on no MzPoints value being stored, so they have to come before SetInt.
    EXPECT_TRUE(MzUtilities::PointsFilter(0));  // no points stored yet: 0
    EXPECT_FALSE(MzUtilities::PointsFilter(1));
    engine::PersistentStore::Get().SetInt("MzPoints", 25);
    EXPECT_TRUE(MzUtilities::PointsFilter(25));
    EXPECT_TRUE(MzUtilities::PointsFilter(-3));
    // The price is not truncated to an integer: cut down to 25 it would pass.
    EXPECT_FALSE(MzUtilities::PointsFilter(25.5f));
}

TEST_F(UtilitiesTest, SortByDistanceOrdersNearestFirstAndSortsTheGivenArray) {
    // Distances from the reference are 15 for far, 1 for near and 4 for mid. Measured from the
    // origin, far would come first.
    auto& ref = Object("ref", {10, 0, 0});
    auto* far = &Object("far", {-5, 0, 0});
    auto* near = &Object("near", {10, 1, 0});
    auto* mid = &Object("mid", {10, 0, 4});
    std::vector<engine::GameObject*> objects = {far, near, mid};
    const auto sorted = MzUtilities::SortByDistance(objects, ref.GetTransform());
    EXPECT_EQ(sorted, (std::vector<engine::GameObject*>{near, mid, far}));
    EXPECT_EQ(objects, sorted);
    EXPECT_TRUE(MzUtilities::SortByDistance({}, ref.GetTransform()).empty());
}

namespace {
// An indexable list that is not a range.
struct Slots {
    std::array<int, 5> values;
    int& operator[](std::size_t i) { return values[i]; }
    std::size_t size() const { return values.size(); }
};
}  // namespace

TEST(Sort, SortsAnyIndexableListInPlaceAndSurvivesAContradictoryComparison) {
    auto byValue = [](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; };
    std::vector<int> list = {5, 3, 9, 1, 3};
    MzUtilities::Sort(list, byValue);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 3, 5, 9}));
    std::array<int, 4> fixed = {4, 2, 8, 6};
    MzUtilities::Sort(fixed, byValue);
    EXPECT_EQ(fixed, (std::array<int, 4>{2, 4, 6, 8}));
    Slots slots{{7, 1, 5, 3, 9}};
    MzUtilities::Sort(slots, byValue);
    EXPECT_EQ(slots.values, (std::array<int, 5>{1, 3, 5, 7, 9}));

    // The fixed seed makes the random answers repeat from run to run. They contradict each other,
    // which std::sort does not allow, so Sort must stay in bounds and finish whatever the
    // comparison says.
    std::mt19937 rng(7);
    std::vector<int> many(500);
    for (int i = 0; i < 500; ++i) many[static_cast<std::size_t>(i)] = i;
    MzUtilities::Sort(many, [&rng](int, int) { return static_cast<int>(rng() % 3) - 1; });
    // The order after such a sort means nothing. Sorting again and comparing with 0 to 499 proves
    // that no element was lost or duplicated.
    std::ranges::sort(many);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(many[static_cast<std::size_t>(i)], i);
}

TEST(MaterialShortcuts, ReadTheMaterialAndWriteTheRenderersBlock) {
    namespace ids = MzConstants::MaterialConstants::ShaderIds;
    EXPECT_EQ(engine::Shader::IdToName(ids::EmissionEnabled), "_EmissionEnabled");
    // The keyword and the shader property share one name: a material is switched by keyword, a
    // property block by the float of that name.
    EXPECT_EQ(MzConstants::MaterialConstants::Keywords::Emission, "_EmissionEnabled");

    engine::Material mat;
    auto base = std::make_shared<engine::Texture>(2, 2);
    auto glow = std::make_shared<engine::Texture>(1, 1);
    mat.SetTexture(ids::BaseMap, base);
    mat.SetTexture(ids::EmissionMap, glow);
    mat.SetColor(ids::BaseColor, {0.1f, 0.2f, 0.3f, 1});
    mat.SetColor(ids::EmissionColor, {0.4f, 2.5f, 1.5f, 9});
    EXPECT_EQ(MzUtilities::GetBaseTexture(mat), base);
    EXPECT_EQ(MzUtilities::GetEmissionTexture(mat), glow);
    EXPECT_EQ(MzUtilities::GetBaseColor(mat), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    // The intensity is the largest of red, green and blue, here max(0.4, 2.5, 1.5).
    EXPECT_EQ(MzUtilities::GetEmissionIntensity(mat), 2.5f);  // alpha ignored
    EXPECT_FALSE(MzUtilities::IsEmissionEnabled(mat));
    mat.EnableKeyword("_EmissionEnabled");
    EXPECT_TRUE(MzUtilities::IsEmissionEnabled(mat));

    engine::MaterialPropertyBlock block;
    EXPECT_FALSE(MzUtilities::IsEmissionEnabled(block));
    MzUtilities::EnableEmission(block);
    EXPECT_TRUE(MzUtilities::IsEmissionEnabled(block));
    MzUtilities::DisableEmission(block);
    EXPECT_FALSE(MzUtilities::IsEmissionEnabled(block));
    // The fallback 7 would come back if the property were unset, so 0 proves that disabling writes
    // a value.
    EXPECT_EQ(block.GetFloat(ids::EmissionEnabled, 7), 0.0f);
    // The two textures are swapped compared with the material above, so mixing up the slots would
    // be noticed.
    MzUtilities::SetBaseTexture(block, glow);
    MzUtilities::SetEmissionTexture(block, base);
    MzUtilities::SetBaseColor(block, {1, 0, 0, 1});
    MzUtilities::SetEmissionColor(block, {0, 1, 0, 1});
    EXPECT_EQ(block.GetTexture(ids::BaseMap), glow);
    EXPECT_EQ(block.GetTexture(ids::EmissionMap), base);
    EXPECT_EQ(block.GetColor(ids::BaseColor), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(block.GetColor(ids::EmissionColor), glm::vec4(0, 1, 0, 1));
}

TEST(WaitCache, EqualDurationsShareOneWaitAndTheCacheStaysBounded) {
    const auto half = MzUtilities::GetWaitForSeconds(0.5f);
    EXPECT_EQ(MzUtilities::GetWaitForSeconds(0.5f), half);
    EXPECT_NE(MzUtilities::GetWaitForSeconds(0.50001f), half);
    EXPECT_EQ(half->Duration, 0.5f);
    // The two zeros compare equal but differ in their bits, while NaN does not equal itself. Both
    // pairs must still find one shared wait, or each NaN request would add another entry.
    EXPECT_EQ(MzUtilities::GetWaitForSeconds(-0.0f), MzUtilities::GetWaitForSeconds(0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(MzUtilities::GetWaitForSeconds(nan), MzUtilities::GetWaitForSeconds(nan));
    const auto realtime = MzUtilities::GetWaitForSecondsRealtime(0.5f);
    EXPECT_EQ(MzUtilities::GetWaitForSecondsRealtime(0.5f), realtime);

    // A new duration every frame (waits as long as the frame) for a long time.
    const auto often = MzUtilities::GetWaitForSeconds(2.0f);
    const auto* oftenAddress = often.get();
    // The durations run from 0.016 to about 0.036 in steps wider than float precision there, so
    // each pass asks for a new one, and none equals the 0.5 or 2.0 held by the test.
    for (int frame = 0; frame < 20000; ++frame) {
        MzUtilities::GetWaitForSeconds(0.016f + static_cast<float>(frame) * 1e-6f);
        MzUtilities::GetWaitForSecondsRealtime(0.016f + static_cast<float>(frame) * 1e-6f);
        EXPECT_LE(MzUtilities::CachedWaitCount(), MzWaitCacheBase::Capacity + 4);
    }
    EXPECT_LE(MzUtilities::CachedWaitRealtimeCount(), MzWaitCacheBase::Capacity + 4);
    // Waits callers hold were never replaced.
    EXPECT_EQ(MzUtilities::GetWaitForSeconds(0.5f), half);
    EXPECT_EQ(MzUtilities::GetWaitForSecondsRealtime(0.5f), realtime);
    EXPECT_EQ(MzUtilities::GetWaitForSeconds(2.0f).get(), oftenAddress);
}

TEST_F(UtilitiesTest, RoutinesWaitOnTheSharedWaits) {
    struct Host : engine::Component {
        int steps = 0;
        engine::Routine Run() {
            ++steps;
            // The temporary handle lives in the coroutine frame until the await finishes, so the
            // shared wait stays held while the routine is suspended.
            co_await *MzUtilities::GetWaitForSeconds(0.5f);
            ++steps;
            co_await *MzUtilities::GetWaitForSecondsRealtime(0.5f);
            ++steps;
        }
    };
    auto& host = Object("host").AddComponent<Host>();
    host.StartRoutine(host.Run());
    // StartRoutine runs the body at once up to its first await.
    EXPECT_EQ(host.steps, 1);
    // The 31 steps must outlast one half-second wait but not two, so the count depends on how much
    // time a Step advances.
    for (int i = 0; i < 31; ++i) eng.Step();
    EXPECT_EQ(host.steps, 2);
    for (int i = 0; i < 31; ++i) eng.Step();
    EXPECT_EQ(host.steps, 3);
}
