#include "server/text_checks.h"

#include <gtest/gtest.h>

#include "server/form.h"

namespace mz::server {
namespace {

TEST(TextChecks, Utf8) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"Mia638400000000000000", true},
        {"Zo\xC3\xAB", true},        // two bytes
        {"\xE2\x82\xAC", true},      // three bytes
        {"\xF0\x9F\x8F\x86", true},  // four bytes
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\x80", false},             // stray continuation
        {"\xC3", false},             // cut short
        {"\xE2\x82", false},
        {"\xC0\xAF", false},  // overlong '/'
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xFF", false},
        {"ok\xC3\x28", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

// Texts shown to every player: controls (ESC starts a terminal escape), separators and bidi
// controls are refused; other text beyond ASCII is fine.
TEST(TextChecks, UnsafeCharacters) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"Mia638400000000000000", true},
        {R"({"Gender":"Male"})", true},
        {"Zo\xC3\xAB \xF0\x9F\x99\x82 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true},  // ë, emoji, Arabic
        {"\xC2\xA0", true},                                                      // no-break space
        {"a\x1B[31m", false},                                                    // ESC
        {"a\nb", false},
        {"a\tb", false},
        {"a\x7F", false},          // DEL
        {"a\xC2\x85", false},      // C1 next line
        {"a\xE2\x80\xA8", false},  // line separator
        {"a\xE2\x80\xAE", false},  // right-to-left override
        {"a\xE2\x80\xAA", false},  // left-to-right embedding
        {"a\xE2\x81\xA7", false},  // right-to-left isolate
        {"a\xE2\x80\x8F", false},  // right-to-left mark
        {"a\xD8\x9C", false},      // Arabic letter mark
    };
    for (const auto& [text, safe] : cases) EXPECT_EQ(UnsafeCharacterIn(text).empty(), safe) << text;
    EXPECT_EQ(UnsafeCharacterIn("x\xE2\x80\xAE"), "a bidi control character (U+202E)");
}

TEST(TextChecks, BoardNamesAndTerminalEscapes) {
    EXPECT_EQ(BoardNameProblem("Mz Football"), "");
    EXPECT_EQ(BoardNameProblem(std::string(64, 'a')), "");
    EXPECT_NE(BoardNameProblem(std::string(65, 'a')), "");
    EXPECT_NE(BoardNameProblem(""), "");
    EXPECT_NE(BoardNameProblem("a\x1B"), "");
    EXPECT_NE(BoardNameProblem("\xC3"), "");
    const std::vector<std::pair<std::string, std::string>> escapes{
        {"plain Zo\xC3\xAB", "plain Zo\xC3\xAB"},
        {"a\nb\tc\rd\\e", "a\\nb\\tc\\rd\\\\e"},
        {"\x1B[2J\x7F", "\\x1B[2J\\x7F"},
        {"\xE2\x80\xAE\xC2\x85", "\\u{202E}\\u{0085}"},
        {"cut\xC3", "cut\\xC3"},
        {"\xFF\x80x", "\\xFF\\x80x"},
    };
    for (const auto& [text, shown] : escapes) EXPECT_EQ(EscapeForTerminal(text), shown) << text;
}

TEST(TextChecks, Int32AndFlag) {
    EXPECT_EQ(ParseInt32("0"), 0);
    EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseInt32("2147483647"), INT32_MAX);
    EXPECT_EQ(ParseInt32("007"), 7);
    // The two long numbers are one step past the limits above, so overflow has to be refused, not
    // wrapped. Signs, spaces and other notations are refused too, although leading zeros pass.
    for (const char* bad : {"", "-", "2147483648", "-2147483649", "+1", " 1", "1 ", "1e3", "0x10"})
        EXPECT_FALSE(ParseInt32(bad)) << bad;
    EXPECT_EQ(ParseFlag("TRUE"), true);
    EXPECT_EQ(ParseFlag("False"), false);
    for (const char* bad : {"", "1", "yes", "truee", "fals"}) EXPECT_FALSE(ParseFlag(bad)) << bad;
}

TEST(FormFields, DecodesAndCounts) {
    auto form = FormFields::Parse("a=1&b=x+y%21&a=2&c&=v&&d=%7e");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Count("a"), 2);
    EXPECT_FALSE(form->Single("a"));
    EXPECT_EQ(form->Single("b"), "x y!");
    EXPECT_EQ(form->Single("c"), "");
    EXPECT_EQ(form->Single("d"), "~");
    EXPECT_FALSE(form->Single("missing"));
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=x"})
        EXPECT_FALSE(FormFields::Parse(bad)) << bad;
}

}  // namespace
}  // namespace mz::server
