// The two readings of the length box: atoi's for "作成", the strict unsigned
// field for "終了".

#include <gtest/gtest.h>

#include "framework/text_parse.h"

namespace framework {
namespace {

struct LeadingCase {
    const wchar_t* text;
    std::int64_t expected;
};

// Each row gives the value atoi would read: leading C blanks skipped, one optional sign, then
// digits up to the first non-digit, with 0 when no digit comes. So "12abc" reads 12, while "- 5"
// reads 0 because the sign must touch the digits.
TEST(TextParse, LeadingIntegerFollowsAtoi)
{
    const LeadingCase cases[] = {
        {L"8", 8},
        {L"", 0},
        {L"abc", 0},
        {L"  42", 42},
        {L"\t\n 7", 7},
        {L"+15", 15},
        {L"-3", -3},
        {L"12abc", 12},
        {L"1 2", 1},
        {L"- 5", 0},
        {L"--5", 0},
        {L"65535", 65535},
        {L"65536", 65536},
        {L"0009", 9},
        {L"\x3000"
         L"5",
         0},             // an ideographic space is not a C blank
        {L"\xFF15", 0},  // nor is a full-width digit a digit
    };
    for (const LeadingCase& c : cases) {
        EXPECT_EQ(ParseLeadingInteger(c.text), c.expected) << "text: \"" << c.text << "\"";
    }
}

// Overlong numbers must land beyond the 32-bit range, not wrap; "4294967296" is 2^32, one past
// 0xFFFFFFFF.
TEST(TextParse, LeadingIntegerSaturatesBeyondAnyField)
{
    EXPECT_GT(ParseLeadingInteger(L"99999999999999999999999999"), 0xFFFFFFFFLL);
    EXPECT_LT(ParseLeadingInteger(L"-99999999999999999999999999"), -0xFFFFFFFFLL);
    EXPECT_GT(ParseLeadingInteger(L"4294967296"), 0xFFFFFFFFLL);
}

struct FieldCase {
    const wchar_t* text;
    // nullopt means the field rejects the text.
    std::optional<std::uint32_t> expected;
};

TEST(TextParse, UnsignedFieldAcceptsOnlyAWholeNumber)
{
    // Only spaces and tabs may surround the digits: "\n12" fails here, though atoi skips a
    // newline, as do a sign, an inner blank, trailing letters and 2^32.
    const FieldCase cases[] = {
        {L"8", 8u},
        {L" 12 ", 12u},
        {L"\t255\t", 255u},
        {L"0", 0u},
        {L"4294967295", 4294967295u},
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {L"abc", std::nullopt},
        {L"-5", std::nullopt},
        {L"12abc", std::nullopt},
        {L"1 2", std::nullopt},
        {L"4294967296", std::nullopt},
        {L"\n12", std::nullopt},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(ParseUnsignedField(c.text), c.expected) << "text: \"" << c.text << "\"";
    }
}

}  // namespace
}  // namespace framework
