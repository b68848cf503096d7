#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolin {

// One character of UTF-8 text: its code point and how many bytes it took.
struct Utf8Char {
    char32_t point;
    std::size_t size;
};

// The UTF-8 sequence at the start of `text`, ASCII included: shortest form,
// no surrogate, at most U+10FFFF; nothing for anything else (and for an
// empty text).
std::optional<Utf8Char> DecodeUtf8(std::string_view text);

// Whether the whole of `text` is such sequences.
bool IsValidUtf8(std::string_view text);

// The code points of valid UTF-8 text (nothing for the rest of invalid text).
std::u32string CodePoints(std::string_view text);

// `points` as UTF-8; each is at most U+10FFFF and no surrogate.
std::string Utf8Of(std::u32string_view points);

// C0, DEL and C1: the code points that print nothing and may move the line.
constexpr bool IsControlCharacter(char32_t point)
{
    return point < 0x20 || (point >= 0x7f && point <= 0x9f);
}

// Whether `text` is valid UTF-8 without a control character.
bool IsPrintableUtf8(std::string_view text);

}  // namespace tarvolin
