#include "cli/shown.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "cli/language.h"

namespace tarvolin::cli {

namespace {

struct Decoded {
    std::uint32_t point;
    std::size_t size;
};

// The UTF-8 sequence at the start of `text`: shortest form, no surrogate,
// at most U+10FFFF; nothing for anything else.
std::optional<Decoded> DecodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
    if (size == 0 || lead > 0xf4 || text.size() < size) {
        return std::nullopt;
    }
    std::uint32_t point = lead & (0x7f >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return std::nullopt;
        }
        point = point << 6 | (byte(i) & 0x3f);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[size] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) {
        return std::nullopt;
    }
    return Decoded{point, size};
}

std::string Code(const char* format, unsigned value)
{
    char code[16];
    std::snprintf(code, sizeof code, format, value);
    return code;
}

std::string ShownControl(unsigned char c)
{
    switch (c) {
    case 0x1b: return "\\e";
    case '\t': return "\\t";
    case '\n': return "\\n";
    case '\r': return "\\r";
    default: return Code("\\x%02X", c);
    }
}

}  // namespace

std::string Shown(std::string_view text)
{
    const bool utf8 = OutputIsUtf8();
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            shown += c < 0x20 || c == 0x7f ? ShownControl(c) : std::string(1, text[i]);
            ++i;
            continue;
        }
        const auto decoded = DecodeUtf8(text.substr(i));
        if (!decoded) {
            shown += Code("\\x%02X", c);
            ++i;
            continue;
        }
        const bool c1Control = decoded->point < 0xa0;
        shown += utf8 && !c1Control ? std::string(text.substr(i, decoded->size))
                                    : Code("U+%04X", decoded->point);
        i += decoded->size;
    }
    return shown;
}

}  // namespace tarvolin::cli
