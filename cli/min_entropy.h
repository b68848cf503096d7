#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "generator/engine/fixed_bits.h"
#include "generator/engine/string_request.h"

namespace tarvolin::cli {

// --min-entropy's target: exactly the number written, rounded up to 2^-64
// bit, and the text, for the messages that quote it.
struct EntropyTarget {
    FixedBits bits;
    std::string text;
};

// A positive decimal number, 80, 80.5 or 1e2; nothing for other text.
std::optional<EntropyTarget> ReadEntropyTarget(std::string_view text);

// Whose lengths --min-entropy chooses among, for its message.
enum class LengthsOf { Settings, Rules };

// The shortest length from `shortest` to `longest` at which `shape` reaches
// `bits` of min-entropy, or the message that says the most any of them
// reaches. When no length gives a password at all, `longest`: the request's
// own refusal there says why.
std::variant<std::uint32_t, std::string> LengthForEntropy(const StringRequest& shape,
                                                          std::uint32_t shortest,
                                                          std::uint32_t longest,
                                                          const EntropyTarget& target,
                                                          LengthsOf lengths);

}  // namespace tarvolin::cli
