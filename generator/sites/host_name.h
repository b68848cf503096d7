#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvolin {

// The longest label and the longest name, in bytes, that DNS carries.
inline constexpr std::size_t kMaxHostLabel = 63;
inline constexpr std::size_t kMaxHostName = 253;

// Why a host or URL names no host the sites' rules could be looked up by.
enum class HostFault : std::uint8_t {
    Empty,         // no host left once the scheme, user, port and path are dropped
    NotUtf8,       // the host is not valid UTF-8
    NotAscii,      // the host holds characters outside ASCII: see `asciiForm`
    BadCharacter,  // a character that is not a letter, digit, '-' or '.'
    EmptyLabel,    // two dots in a row, or a dot at the start
    LabelTooLong,  // a label of more than kMaxHostLabel bytes
    TooLong,       // more than kMaxHostName bytes
    BadPort,       // a ':' not followed by one digit or more, and by nothing else
};

struct HostProblem {
    HostFault fault = HostFault::Empty;
    // For NotAscii: the host's ASCII (Punycode) form, when every character
    // is one whose lower case and normal form are plain; nothing otherwise.
    std::optional<std::string> asciiForm;
    friend bool operator==(const HostProblem&, const HostProblem&) = default;
};

// The host that a host name or URL names, as the sites' rules are keyed:
// ASCII, lower-cased, without the trailing dot, and without the scheme,
// user, port, path, query and fragment of a URL.
// "https://me@WWW.Example.COM.:8443/a?b" gives "www.example.com".
std::variant<std::string, HostProblem> NormaliseHost(std::string_view text);

// Whether `host` is already in that form: labels of lower-case letters,
// digits and '-', within DNS's lengths, no dot at either end.
bool IsNormalHost(std::string_view host);

}  // namespace tarvolin
