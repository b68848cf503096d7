#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace framework {

// atoi's rules: leading blanks, an optional sign, then decimal digits up to
// the first other character; no digits gives 0. Unlike atoi, a value beyond
// the range saturates instead of being undefined.
std::int64_t ParseLeadingInteger(std::wstring_view text);

// A whole field holding an unsigned decimal number: blanks and tabs around
// it, no sign. Nothing for an empty field, other characters or overflow.
std::optional<std::uint32_t> ParseUnsignedField(std::wstring_view text);

}  // namespace framework
