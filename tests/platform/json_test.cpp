#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::FromJsonText;
using engine::ToJsonText;

// The shapes the game stores: a profile, and a tile board of nested records.
enum class Sex { None = 0, Male = 1, Female = 2 };

struct Profile {
    std::string Name;
    Sex Gender = Sex::None;
    std::int64_t TimeCreated = 0;
};
MZ_JSON_RECORD(Profile, Name, Gender, TimeCreated)

enum class Kind { Player = 0, Allies = 1, Enemy = 2 };
// The values leave a gap after 0, so writing 10 for Football proves that the value is stored and
// not the position in the list.
enum class Sport { None = 0, Football = 10, Punching = 11 };

struct TileKey {
    int id = 0;
};
MZ_JSON_RECORD(TileKey, id)

struct BaseKey {
    int baseId = 0;
    Kind baseType = Kind::Player;
};
MZ_JSON_RECORD(BaseKey, baseId, baseType)

struct UnitKey {
    int id = 0;
    Sport sportsType = Sport::None;
};
MZ_JSON_RECORD(UnitKey, id, sportsType)

struct Tile {
    TileKey id;
    BaseKey baseId;
    bool isEmpty = true;
    UnitKey mergeableObjectId;
};
MZ_JSON_RECORD(Tile, id, baseId, isEmpty, mergeableObjectId)

template <class T>
class Wrapper {
  public:
    std::vector<T> items;
    // The form used inside a class body, here for a template, where the other macro stands outside
    // the type.
    MZ_JSON_RECORD_MEMBERS(Wrapper, items)
};

// The defaults are not zero, so a member that kept its default can be told from one that was
// cleared.
struct Settings {
    float volume = 0.5f;
    double gain = 2.0;
    std::uint8_t quality = 3;
    std::optional<int> limit;
    std::vector<int> steps{1, 2};
};
MZ_JSON_RECORD(Settings, volume, gain, quality, limit, steps)

constexpr const char* kBoardText =
    R"({"items":[{"id":{"id":0},"baseId":{"baseId":1,"baseType":0},"isEmpty":false,)"
    R"("mergeableObjectId":{"id":2,"sportsType":10}},{"id":{"id":1},"baseId":{"baseId":1,)"
    R"("baseType":0},"isEmpty":true,"mergeableObjectId":{"id":0,"sportsType":0}}]})";

TEST(JsonTest, WritesMembersInDeclarationOrderCompactWithEnumsAsIntegers) {
    EXPECT_EQ(ToJsonText(Profile{"Mia", Sex::Female, 638400000000000000}),
              R"({"Name":"Mia","Gender":2,"TimeCreated":638400000000000000})");

    Wrapper<Tile> board;
    board.items.push_back({{0}, {1, Kind::Player}, false, {2, Sport::Football}});
    board.items.push_back({{1}, {1, Kind::Player}, true, {}});
    EXPECT_EQ(ToJsonText(board), kBoardText);
    EXPECT_EQ(ToJsonText(Wrapper<Tile>{}), R"({"items":[]})");
    // The second argument asks for indented output, two spaces per level.
    EXPECT_EQ(ToJsonText(TileKey{4}, true), "{\n  \"id\": 4\n}");
}

TEST(JsonTest, ReadsBackWhatItWrote) {
    Wrapper<Tile> board;
    ASSERT_TRUE(FromJsonText(kBoardText, board));
    ASSERT_EQ(board.items.size(), 2u);
    EXPECT_FALSE(board.items[0].isEmpty);
    EXPECT_EQ(board.items[0].baseId.baseId, 1);
    EXPECT_EQ(board.items[0].mergeableObjectId.id, 2);
    EXPECT_EQ(board.items[0].mergeableObjectId.sportsType, Sport::Football);
    EXPECT_EQ(board.items[1].id.id, 1);
    EXPECT_TRUE(board.items[1].isEmpty);
    // Writing the board again and comparing the text covers the members not checked one by one
    // above.
    EXPECT_EQ(ToJsonText(board), kBoardText);

    Profile profile;
    ASSERT_TRUE(
        FromJsonText(R"({"Name":"Mia","Gender":2,"TimeCreated":638400000000000000})", profile));
    EXPECT_EQ(profile.Name, "Mia");
    EXPECT_EQ(profile.Gender, Sex::Female);
    EXPECT_EQ(profile.TimeCreated, 638400000000000000);
}

// Each member is read on its own: absent, unknown or ill-typed members never spoil the others.
TEST(JsonTest, MissingUnknownAndIllTypedMembersKeepTheirDefaults) {
    struct Case {
        const char* text;
        std::string name;
        Sex gender;
        std::int64_t time;
    };
    // Nothing is converted between kinds: strings, booleans and fractions are refused for integers
    // and enums. The value 18446744073709551615 is a whole number but too large for a signed
    // 64-bit member, so it is dropped too.
    const Case cases[] = {
        {R"({})", "", Sex::None, 0},
        {R"({"Name":"Leo"})", "Leo", Sex::None, 0},
        {R"({"Extra":[1,{"x":2}],"Gender":1,"Name":"Leo","More":null})", "Leo", Sex::Male, 0},
        {R"({"Name":5,"Gender":"Female","TimeCreated":7})", "", Sex::None, 7},
        {R"({"Name":"Leo","Gender":true,"TimeCreated":"soon"})", "Leo", Sex::None, 0},
        {R"({"Name":null,"Gender":2.5,"TimeCreated":1.5})", "", Sex::None, 0},
        {R"({"Name":["Leo"],"Gender":{"v":1},"TimeCreated":18446744073709551615})", "", Sex::None,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with values that differ from the defaults. The cases expect defaults for members
        // not read, which shows that a successful read does not keep what the record held before.
        Profile profile{"old", Sex::Female, 99};
        std::string error;
        // An ill-typed member is no reason to fail; the call still returns true.
        ASSERT_TRUE(FromJsonText(c.text, profile, &error)) << error;
        EXPECT_EQ(profile.Name, c.name);
        EXPECT_EQ(profile.Gender, c.gender);
        EXPECT_EQ(profile.TimeCreated, c.time);
    }

    Settings settings;
    ASSERT_TRUE(FromJsonText(
        R"({"volume":1,"gain":"loud","quality":300,"limit":4,"steps":[5,"x",7]})", settings));
    // A whole number is accepted for a floating-point member, although a fraction is refused for
    // an integer one.
    EXPECT_EQ(settings.volume, 1.0f);
    EXPECT_EQ(settings.gain, 2.0);
    EXPECT_EQ(settings.quality, 3);  // out of range for its type
    EXPECT_EQ(settings.limit, 4);
    // The ill-typed element keeps its place as 0, so later elements do not shift, and the default
    // steps 1 and 2 are replaced, not extended.
    EXPECT_EQ(settings.steps, (std::vector<int>{5, 0, 7}));

    Wrapper<Tile> board;
    ASSERT_TRUE(FromJsonText(R"({"items":[{"isEmpty":false},7,{"id":{"id":3}}]})", board));
    ASSERT_EQ(board.items.size(), 3u);
    EXPECT_FALSE(board.items[0].isEmpty);
    // The 7 is not an object, so it becomes a default Tile, whose isEmpty is true.
    EXPECT_TRUE(board.items[1].isEmpty);
    EXPECT_EQ(board.items[2].id.id, 3);
    // The board still holds three items here; an ill-typed member resets the list instead of
    // keeping the old contents.
    ASSERT_TRUE(FromJsonText(R"({"items":"none"})", board));
    EXPECT_TRUE(board.items.empty());
}

// Enumerations without a fixed underlying type hold only their members' bit range: other values
// are refused (casting them would be undefined), as are numbers past a float's range.
enum Side { Home, Away, Neutral };
constexpr auto MzEnumMembers(Side) {
    return std::array<std::string_view, 3>{"Home", "Away", "Neutral"};
}
enum Wide : long long { Small, Large = 1LL << 40 };

struct Fixture {
    Side side = Neutral;
    Wide wide = Small;
    float weight = 1.0f;
};
MZ_JSON_RECORD(Fixture, side, wide, weight)

TEST(JsonTest, ValuesOutOfTheirTypesRangeKeepTheDefault) {
    // Sex counts as fixed without naming a type, because a scoped enum is based on int by default.
    static_assert(engine::json_detail::FixedEnum<Sex> && engine::json_detail::FixedEnum<Wide>);
    static_assert(!engine::json_detail::FixedEnum<Side>);
    struct Case {
        const char* text;
        Side side;
        Wide wide;
        float weight;
    };
    // 4294967297 is 2 to the 32nd plus 1 and would turn into Away if cut to 32 bits. 1e3 equals a
    // whole number but is written as a floating-point one, so it is refused for an enum. -3.4e38
    // lies just inside a float's range and 1e39 outside it.
    const Case cases[] = {
        {R"({"side":1,"wide":1099511627776,"weight":2.5})", Away, Large, 2.5f},
        {R"({"side":0,"weight":-3.4e38})", Home, Small, -3.4e38f},
        {R"({"side":3,"weight":1e39})", Neutral, Small, 1.0f},
        {R"({"side":-1,"weight":-1e300})", Neutral, Small, 1.0f},
        {R"({"side":4294967297,"wide":1e3})", Neutral, Small, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture fixture;
        ASSERT_TRUE(FromJsonText(c.text, fixture));
        EXPECT_EQ(fixture.side, c.side);
        EXPECT_EQ(fixture.wide, c.wide);
        EXPECT_EQ(fixture.weight, c.weight);
    }
}

TEST(JsonTest, MalformedTextOrAWrongTopLevelValueIsAnErrorAndLeavesTheRecordAlone) {
    // The last four texts are valid JSON whose top level is not an object; the final one is a
    // string that merely contains an object's text.
    for (const char* text :
         {"", "   ", "{", R"({"Name":})", R"({"Name":"Mia",})", "nul", R"({"Name":"Mia"} trailing)",
          "[1,2", "\"unterminated", "[]", "42", "null", R"("{\"Name\":\"Mia\"}")"}) {
        SCOPED_TRACE(text);
        Profile profile{"kept", Sex::Male, 5};
        std::string error;
        EXPECT_FALSE(FromJsonText(text, profile, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(profile.Name, "kept");
        EXPECT_EQ(profile.Gender, Sex::Male);
        EXPECT_EQ(profile.TimeCreated, 5);
        EXPECT_FALSE(FromJsonText(text, profile));  // no error text wanted
    }
    EXPECT_FALSE(engine::ParseJson("{").has_value());
    // Members stay in the order of the text, b before a, and are not sorted.
    EXPECT_EQ(engine::ParseJson(R"({"b":1,"a":2})")->dump(), R"({"b":1,"a":2})");
}

TEST(JsonTest, InvalidUtf8IsWrittenWithoutFailing) {
    // The byte 0xff cannot occur in UTF-8. The literal is split because a following "a" would
    // otherwise be read as another hex digit of the escape.
    const std::string text =
        ToJsonText(Profile{"M\xff"
                           "a",
                           Sex::Male, 1});
    Profile back;
    ASSERT_TRUE(FromJsonText(text, back));
    // The bad byte comes back as U+FFFD, the replacement character, which takes three bytes in
    // UTF-8; the letters around it are kept.
    EXPECT_EQ(back.Name,
              "M\xEF\xBF\xBD"
              "a");
}

}  // namespace
