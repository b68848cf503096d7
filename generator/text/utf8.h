#pragma once

#include <cstddef>
#include <optional>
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

}  // namespace tarvolin
