/*
 * Makes outside text printable for messages: Shown walks it a character at a time, keeps printable
 * ASCII, and writes controls and undecodable bytes as codes. Other characters are kept only on
 * UTF-8 output; ShownName picks its cut first, then quotes through Shown.
 */
#include "cli/shown.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "cli/language.h"
#include "generator/text/utf8.h"

namespace tarvolin::cli {

namespace {

std::string Code(const char* format, unsigned value)
{
    // snprintf stops at sizeof code, so no value can overrun the buffer.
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
        // An invalid sequence costs only its lead byte, and decoding resumes at the very next
        // byte.
        if (!decoded) {
            shown += Code("\\x%02X", c);
            ++i;
            continue;
        }
        // 0x80 to 0x9F decode as valid UTF-8 yet are C1 controls, so they get U+NNNN even on UTF-8
        // output.
        const bool c1Control = decoded->point < 0xa0;
        shown += utf8 && !c1Control ? std::string(text.substr(i, decoded->size))
                                    : Code("U+%04X", decoded->point);
        i += decoded->size;
    }
    return shown;
}

std::string ShownName(std::string_view text)
{
    // Counted in characters, so that the cut never splits one.
    std::size_t end = 0;
    for (std::size_t n = 0; n < kShownNameLength && end < text.size(); ++n) {
        const auto decoded = DecodeUtf8(text.substr(end));
        // An undecodable byte counts as one character, as Shown gives it its own \xNN.
        end += decoded ? decoded->size : 1;
    }
    if (end == text.size()) {
        return Shown(text);
    }
    return Shown(text.substr(0, end)) + (OutputIsUtf8() ? "\u2026" : "...");
}

std::string CodePoint(char32_t point)
{
    return Code("U+%04X", static_cast<unsigned>(point));
}

}  // namespace tarvolin::cli
