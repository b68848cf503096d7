/*
 * Converts between UTF-8 and code points. DecodeUtf8 reads one character from the front of a view
 * and rejects truncated, malformed, overlong, surrogate and out of range sequences; the other
 * readers loop over it, removing each decoded size. Utf8Of encodes with no validation of its
 * points.
 */
#include "generator/text/utf8.h"

#include <cstdint>

namespace tarvolin {

std::optional<Utf8Char> DecodeUtf8(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return Utf8Char{lead, 1};
    }
    // Bytes 0x80 to 0xbf are continuations and give size 0; a lead above 0xf4 could only start a
    // point beyond U+10FFFF.
    const std::size_t size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (size == 0 || lead > 0xf4 || text.size() < size) {
        return std::nullopt;
    }
    // 0x7f >> size keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four.
    std::uint32_t point = lead & (0x7f >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return std::nullopt;
        }
        point = point << 6 | (byte(i) & 0x3f);
    }
    // The smallest point of each size rules out overlong forms.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Example: C0 80 decodes to 0, below the 0x80 required of two bytes, so it is rejected as
    // overlong.
    if (point < kSmallest[size] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
        return std::nullopt;
    }
    return Utf8Char{static_cast<char32_t>(point), size};
}

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto c = DecodeUtf8(text);
        if (!c) {
            return false;
        }
        text.remove_prefix(c->size);
    }
    return true;
}

std::u32string CodePoints(std::string_view text)
{
    std::u32string points;
    // Decoding stops at the first invalid sequence, and the rest of the text is silently dropped.
    for (auto c = DecodeUtf8(text); c; c = DecodeUtf8(text)) {
        points.push_back(c->point);
        text.remove_prefix(c->size);
    }
    return points;
}

std::string Utf8Of(std::u32string_view points)
{
    std::string text;
    // One byte per point fits ASCII exactly; longer forms grow the string.
    text.reserve(points.size());
    const auto put = [&](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
    for (const char32_t p : points) {
        if (p < 0x80) {
            put(p);
        } else if (p < 0x800) {
            put(0xc0 | p >> 6);
            put(0x80 | (p & 0x3f));
        } else if (p < 0x10000) {
            put(0xe0 | p >> 12);
            put(0x80 | (p >> 6 & 0x3f));
            put(0x80 | (p & 0x3f));
        } else {
            put(0xf0 | p >> 18);
            put(0x80 | (p >> 12 & 0x3f));
            put(0x80 | (p >> 6 & 0x3f));
            put(0x80 | (p & 0x3f));
        }
    }
    return text;
}

bool IsPrintableUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto c = DecodeUtf8(text);
        // Fails on invalid UTF-8 as well as on any control character.
        if (!c || IsControlCharacter(c->point)) {
            return false;
        }
        text.remove_prefix(c->size);
    }
    return true;
}

}  // namespace tarvolin
