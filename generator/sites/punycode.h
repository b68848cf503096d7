#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvolin {

// The Punycode encoding (RFC 3492) of a label's code points, without the
// "xn--" prefix: its ASCII characters as they are, then a '-' when there were
// any, then the rest as base-36 deltas. Nothing when a delta would pass 32
// bits, which no label of a host name comes near.
std::optional<std::string> EncodePunycode(std::u32string_view label);

}  // namespace tarvolin
