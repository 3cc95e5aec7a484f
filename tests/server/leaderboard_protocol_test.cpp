// The fetch's JSON is written directly; it must be the bytes the engine's JSON writer makes of
// the same entries, so clients see no change.

#include "protocol/leaderboard_protocol.h"

#include <gtest/gtest.h>

#include "platform/json/json.h"

namespace mz::protocol {
namespace {

TEST(LeaderboardProtocol, DirectJsonIsTheEnginesJson) {
    const std::vector<LeaderboardEntry> entries{
        {"Mia638400000000000000", 3, 1, R"({"Gender":"Female"})"},
        {"quote\" back\\slash /", -2147483647 - 1, 2, ""},
        {"ctl \b\f\n\r\t \x01\x1f\x7f", 2147483647, 3, "Zo\xC3\xAB \xF0\x9F\x99\x82 \xE2\x80\xAE"},
        {"", 0, 2147483647, std::string("nul\0in", 6)},
    };
    engine::Json expected = engine::Json::array();
    for (const auto& e : entries)
        expected.push_back(
            {{"Username", e.Username}, {"Score", e.Score}, {"Rank", e.Rank}, {"Extra", e.Extra}});
    EXPECT_EQ(EntriesJson(entries), engine::ToJsonText(expected));
    EXPECT_EQ(EntriesJson({}), "[]");
    std::string one;
    AppendEntryJson(one, entries[0]);
    EXPECT_EQ(one, engine::ToJsonText(expected[0]));
}

}  // namespace
}  // namespace mz::protocol
