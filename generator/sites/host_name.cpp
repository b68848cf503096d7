#include "generator/sites/host_name.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "generator/sites/punycode.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

constexpr bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool IsHostChar(char c)
{
    return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '-';
}

// A URL scheme (RFC 3986): a letter, then letters, digits, '+', '-', '.'.
bool IsScheme(std::string_view s)
{
    return !s.empty() && IsAsciiAlpha(s[0]) && std::all_of(s.begin(), s.end(), [](char c) {
        return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
}

// The part of a URL that names the host and port: after the scheme, before
// the path, query or fragment, after the user.
std::string_view Authority(std::string_view text)
{
    const std::size_t scheme = text.find("://");
    if (scheme != std::string_view::npos && IsScheme(text.substr(0, scheme))) {
        text.remove_prefix(scheme + 3);
    }
    text = text.substr(0, text.find_first_of("/?#"));
    const std::size_t user = text.rfind('@');
    if (user != std::string_view::npos) {
        text.remove_prefix(user + 1);
    }
    return text;
}

std::optional<HostFault> CheckLabels(std::string_view host)
{
    if (host.empty()) {
        return HostFault::Empty;
    }
    if (host.size() > kMaxHostName) {
        return HostFault::TooLong;
    }
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::size_t size = end - start;
        if (size == 0) {
            return HostFault::EmptyLabel;
        }
        if (size > kMaxHostLabel) {
            return HostFault::LabelTooLong;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A code point's lower case where it is one fixed offset within a block and
// the character has no other normal form: Latin-1 and Latin Extended-A
// letters, Greek, Cyrillic. Scripts without case (kana, CJK, Hangul) stand
// for themselves. Anything else (combining marks, compatibility forms such
// as U+0133 and U+017F, the dotted I, full-width letters) gets nothing, and
// no ASCII form is offered.
std::optional<char32_t> PlainLower(char32_t c)
{
    enum class Case : std::uint8_t { Lower, Upper, EvenUpper, OddUpper };
    struct Block {
        char32_t first, last;
        Case kind;
        std::int32_t offset;  // for Upper: what turns it into its lower case
    };
    static constexpr std::array<Block, 29> kBlocks{{
        {0xC0, 0xD6, Case::Upper, 0x20},    {0xD8, 0xDE, Case::Upper, 0x20},
        {0xDF, 0xF6, Case::Lower, 0},       {0xF8, 0xFF, Case::Lower, 0},
        {0x100, 0x12F, Case::EvenUpper, 0}, {0x131, 0x131, Case::Lower, 0},
        {0x134, 0x137, Case::EvenUpper, 0}, {0x138, 0x138, Case::Lower, 0},
        {0x139, 0x13E, Case::OddUpper, 0},  {0x141, 0x148, Case::OddUpper, 0},
        {0x14A, 0x177, Case::EvenUpper, 0}, {0x178, 0x178, Case::Upper, 0xFF - 0x178},
        {0x179, 0x17E, Case::OddUpper, 0},  {0x386, 0x386, Case::Upper, 0x26},
        {0x388, 0x38A, Case::Upper, 0x25},  {0x38C, 0x38C, Case::Upper, 0x40},
        {0x38E, 0x38F, Case::Upper, 0x3F},  {0x390, 0x390, Case::Lower, 0},
        {0x391, 0x3A1, Case::Upper, 0x20},  {0x3A3, 0x3AB, Case::Upper, 0x20},
        {0x3AC, 0x3CE, Case::Lower, 0},     {0x400, 0x40F, Case::Upper, 0x50},
        {0x410, 0x42F, Case::Upper, 0x20},  {0x430, 0x45F, Case::Lower, 0},
        {0x3041, 0x3096, Case::Lower, 0},   {0x30A1, 0x30FA, Case::Lower, 0},
        {0x30FC, 0x30FC, Case::Lower, 0},   {0x4E00, 0x9FFF, Case::Lower, 0},
        {0xAC00, 0xD7A3, Case::Lower, 0},
    }};
    for (const Block& b : kBlocks) {
        if (c < b.first || c > b.last) {
            continue;
        }
        switch (b.kind) {
        case Case::Lower: return c;
        case Case::Upper: return static_cast<char32_t>(static_cast<std::int32_t>(c) + b.offset);
        case Case::EvenUpper: return (c & 1u) == 0 ? static_cast<char32_t>(c + 1) : c;
        case Case::OddUpper: return (c & 1u) == 1 ? static_cast<char32_t>(c + 1) : c;
        }
    }
    return std::nullopt;
}

// The dots IDNA reads as label separators besides '.': the ideographic
// full stop and its full-width and half-width forms, which Japanese input
// methods type.
constexpr bool IsIdeographicDot(char32_t c)
{
    return c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

// The ASCII form of a host, valid UTF-8, holding characters outside ASCII;
// nothing when one of them is not plain.
std::optional<std::string> AsciiForm(std::string_view host)
{
    std::vector<std::u32string> labels(1);
    while (!host.empty()) {
        const std::optional<Utf8Char> c = DecodeUtf8(host);
        host.remove_prefix(c->size);
        if (c->point == '.' || IsIdeographicDot(c->point)) {
            labels.emplace_back();
        } else if (c->point < 0x80) {
            labels.back() += static_cast<char32_t>(AsciiLower(static_cast<char>(c->point)));
        } else if (const std::optional<char32_t> lower = PlainLower(c->point)) {
            labels.back() += *lower;
        } else {
            return std::nullopt;
        }
    }
    if (labels.size() > 1 && labels.back().empty()) {
        labels.pop_back();  // the trailing dot
    }
    std::string out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::u32string& label = labels[i];
        if (i > 0) {
            out += '.';
        }
        if (std::all_of(label.begin(), label.end(), [](char32_t c) { return c < 0x80; })) {
            for (const char32_t c : label) {
                out += static_cast<char>(c);
            }
            continue;
        }
        const std::optional<std::string> encoded = EncodePunycode(label);
        if (!encoded) {
            return std::nullopt;
        }
        out += "xn--" + *encoded;
    }
    if (!IsNormalHost(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::variant<std::string, HostProblem> NormaliseHost(std::string_view text)
{
    std::string_view host = Authority(text);
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || !std::all_of(port.begin(), port.end(), IsAsciiDigit)) {
            return HostProblem{HostFault::BadPort, std::nullopt};
        }
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        return HostProblem{HostFault::Empty, std::nullopt};
    }
    if (std::any_of(host.begin(), host.end(), [](char c) { return (c & 0x80) != 0; })) {
        if (!IsValidUtf8(host)) {
            return HostProblem{HostFault::NotUtf8, std::nullopt};
        }
        return HostProblem{HostFault::NotAscii, AsciiForm(host)};
    }
    if (!std::all_of(host.begin(), host.end(), [](char c) { return IsHostChar(c) || c == '.'; })) {
        return HostProblem{HostFault::BadCharacter, std::nullopt};
    }
    if (host.size() > 1 && host.back() == '.') {
        host.remove_suffix(1);
    }
    if (const std::optional<HostFault> fault = CheckLabels(host)) {
        return HostProblem{*fault, std::nullopt};
    }
    std::string out(host);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

bool IsNormalHost(std::string_view host)
{
    return !CheckLabels(host) && std::all_of(host.begin(), host.end(), [](char c) {
        return (IsHostChar(c) && AsciiLower(c) == c) || c == '.';
    });
}

}  // namespace tarvolin
