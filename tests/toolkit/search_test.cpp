/*
 * Covers searching for nearby objects by distance. The rule collects colliders in range, limited
 * by a layer mask, a buffer size and an optional tag, orders the objects by distance and names one
 * of them. The searchable object asks its rule for that candidate and then lets its filters accept
 * or reject it. The tests place balls around a searcher that is never moved and check the chosen
 * object, or that none is returned.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "support/engine_fixture.h"
#include "toolkit/search/search_by_distance.h"
#include "toolkit/search/searchable_object.h"

namespace {

// Accepts every object except one.
class RejectOne : public MzSearchFilter {
  public:
    // While this is null, every real candidate is accepted.
    engine::GameObject* rejected = nullptr;
    // Lets a test tell how many candidates were put to the filter, not just what came out.
    int calls = 0;
    bool ApplyFilter(engine::GameObject* obj) override {
        ++calls;
        return obj != rejected;
    }
};

class SearchTest : public mztest::EngineTest {
  protected:
    // Puts the rule and its user on one object and links them by hand. Range, mask and buffer size
    // keep their defaults unless a test changes them.
    void SetUp() override {
        auto& searcher = harness.CreateObject("Searcher");
        rule = &searcher.AddComponent<MzSearchByDistance>();
        searchable = &searcher.AddComponent<MzSearchableObject>();
        searchable->searchRule = rule;
    }

    engine::GameObject& AddBall(const std::string& name, glm::vec3 at, const char* tag = "Tile",
                                int layer = 0) {
        auto& go = harness.CreateObject(name);
        go.Tag = tag;
        go.Layer = layer;
        go.GetTransform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().radius = 0.25f;
        // The tests search without running a frame, so the new position is handed to physics here;
        // otherwise a query could still see the collider at its old place.
        engine::Physics::SyncTransforms();
        return go;
    }

    MzSearchByDistance* rule = nullptr;
    MzSearchableObject* searchable = nullptr;
};

TEST_F(SearchTest, TheRuleNamesOneCandidateAndFiltersJudgeOnlyIt) {
    auto& near = AddBall("Near", {1, 0, 0});
    auto& middle = AddBall("Middle", {0, 0, 2}, "Wall");
    auto& far = AddBall("Far", {0, 3, 0});
    // Beyond the rule's default range. If it were found, the farthest candidate would be this ball
    // and not the one at distance 3.
    AddBall("Out of range", {7, 0, 0});
    auto& filter = harness.CreateObject("Filter").AddComponent<RejectOne>();

    struct Case {
        const char* what;
        SearchType type;
        bool tagFilter;
        engine::GameObject* rejected;
        engine::GameObject* expected;
    };
    const Case cases[] = {
        {"closest", SearchType::Closest, false, nullptr, &near},
        {"farthest", SearchType::Farthest, false, nullptr, &far},
        {"closest of the tag", SearchType::Closest, true, nullptr, &near},
        {"farthest of the tag", SearchType::Farthest, true, nullptr, &far},
        // A rejected candidate is not replaced by the next one.
        {"nearest rejected", SearchType::Closest, false, &near, nullptr},
        {"farthest rejected", SearchType::Farthest, false, &far, nullptr},
        {"another rejected", SearchType::Closest, false, &middle, &near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rule->searchType = c.type;
        rule->tagFilter = c.tagFilter;
        rule->tagToFilter = "Tile";
        filter.rejected = c.rejected;
        filter.calls = 0;
        // The list refers to the component and does not copy it, which is why the count can be
        // read from filter afterwards.
        searchable->filters = {filter};
        EXPECT_EQ(searchable->Search(), c.expected);
        // Exactly one call, even after a rejection: the search does not go on to the next
        // candidate.
        EXPECT_EQ(filter.calls, 1);
    }

    rule->tagFilter = false;
    const auto ordered = rule->DoSearch();
    ASSERT_TRUE(ordered);
    // Without the tag the whole list comes back in order of distance, 1, 2 and 3, including the
    // ball tagged Wall.
    EXPECT_EQ(*ordered, (std::vector<engine::GameObject*>{&near, &middle, &far}));
}

TEST_F(SearchTest, NothingFoundOrNoRuleGivesNone) {
    auto& filter = harness.CreateObject("Filter").AddComponent<RejectOne>();
    searchable->filters = {filter};
    EXPECT_EQ(searchable->Search(), nullptr);
    EXPECT_FALSE(rule->DoSearch());
    // With no candidate there is nothing to judge, so the filter is not asked.
    EXPECT_EQ(filter.calls, 0);

    AddBall("Tile", {1, 0, 0});
    // A ball is now in range, so the missing rule alone accounts for the empty result.
    searchable->searchRule = nullptr;
    EXPECT_EQ(searchable->Search(), nullptr);
}

TEST_F(SearchTest, EmptyTagIsReportedOnEverySearch) {
    AddBall("Tile", {1, 0, 0});
    rule->tagFilter = true;
    rule->tagToFilter = "";
    // Two searches must leave two errors; the report is not limited to the first time.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(searchable->Search(), nullptr);
    const auto errors = harness.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Tag Field Is Empty In Searcher (MzSearchByDistance) Component");
}

TEST_F(SearchTest, OnlyTheBufferedCollidersAreConsidered) {
    // Twelve balls, at distances from 0.3 to 3.6, outnumber the largest limit tried, so the limit
    // decides the size of the result.
    for (int i = 0; i < 12; ++i)
        AddBall("Ball " + std::to_string(i), {0.3f * static_cast<float>(i + 1), 0, 0});
    for (int limit : {10, 3, 0}) {
        SCOPED_TRACE(limit);
        rule->maxProcessingObjects = limit;
        const auto found = rule->SearchForObjects();
        // A limit of zero yields no result at all, not an empty list.
        if (limit == 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(searchable->Search(), nullptr);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->size(), static_cast<std::size_t>(limit));
        }
    }
}

TEST_F(SearchTest, LayersOutsideTheMaskAreNotSearched) {
    AddBall("Near", {1, 0, 0}, "Tile", 3);
    auto& far = AddBall("Far", {2, 0, 0});
    // Clears bit 3 and leaves the others set, so the nearer ball on layer 3 is skipped and the one
    // on layer 0 wins.
    rule->layerToSearch = engine::LayerMask(~(1u << 3));
    EXPECT_EQ(searchable->Search(), &far);
}

TEST_F(SearchTest, UnknownSearchTypeIsOutOfRange) {
    // A ball in range rules out an empty search as the outcome, so the value 5 has to be dealt
    // with.
    AddBall("Tile", {1, 0, 0});
    rule->searchType = static_cast<SearchType>(5);
    EXPECT_THROW(rule->Search(), std::out_of_range);
}

}  // namespace
