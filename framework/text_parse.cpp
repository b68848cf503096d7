/*
 * Parses decimal integers from wide text. ParseLeadingInteger reads a prefix as atoi does, never
 * fails and caps the magnitude at kSaturation. ParseUnsignedField accepts only a trimmed field
 * made wholly of digits.
 */
#include "framework/text_parse.h"

#include <limits>

namespace framework {

namespace {

// Large enough that every saturated value is beyond any 32-bit field.
constexpr std::int64_t kSaturation = std::int64_t{1} << 40;

bool IsAtoiSpace(wchar_t c)
{
    // Space plus tab through carriage return, the blanks atoi skips.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}
bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::int64_t ParseLeadingInteger(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsAtoiSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - L'0');
        // Capping each step keeps value * 10 + 9 far below 2^63, so any number of digits cannot
        // overflow.
        if (value > kSaturation) {
            value = kSaturation;
        }
    }
    return negative ? -value : value;
}

std::optional<std::uint32_t> ParseUnsignedField(std::wstring_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only spaces and tabs are trimmed here, a narrower set than ParseLeadingInteger skips.
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (!IsDigit(text[i])) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(text[i] - L'0');
        // Checked after each digit: "4294967296" passes 2^32 - 1 on its last digit and yields
        // nothing.
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

}  // namespace framework
