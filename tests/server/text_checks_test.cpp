/*
 * Checks the strict parsing of text input: UTF-8 validity, 32-bit integers, true/false flags and
 * URL-encoded forms. Each test pairs accepted inputs with near misses that must be refused, and
 * the tests share no state.
 */
#include "server/text_checks.h"

#include <gtest/gtest.h>

#include "server/form.h"

namespace mz::server {
namespace {

TEST(TextChecks, Utf8) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {"Mia638400000000000000", true},
        {"Zo\xC3\xAB", true},                  // two bytes
        {"\xE2\x82\xAC", true},                // three bytes
        {"\xF0\x9F\x8F\x86", true},            // four bytes
        {"\xF4\x8F\xBF\xBF", true},            // U+10FFFF
        {"\x80", false},                       // stray continuation
        {"\xC3", false},                       // cut short
        {"\xE2\x82", false},
        {"\xC0\xAF", false},                   // overlong '/'
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},               // surrogate
        {"\xF4\x90\x80\x80", false},           // past U+10FFFF
        {"\xFF", false},
        {"ok\xC3\x28", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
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
    // Single answers only for a field given exactly once, so the repeated a has a count but no
    // single value. A bare c reads as an empty value, which differs from a missing field.
    auto form = FormFields::Parse("a=1&b=x+y%21&a=2&c&=v&&d=%7e");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Count("a"), 2);
    EXPECT_FALSE(form->Single("a"));
    EXPECT_EQ(form->Single("b"), "x y!");
    EXPECT_EQ(form->Single("c"), "");
    EXPECT_EQ(form->Single("d"), "~");
    EXPECT_FALSE(form->Single("missing"));
    // A percent sign needs two hex digits after it, in names as well as values.
    for (const char* bad : {"a=%", "a=%4", "a=%zz", "%g1=x"}) EXPECT_FALSE(FormFields::Parse(bad)) << bad;
}

}  // namespace
}  // namespace mz::server
