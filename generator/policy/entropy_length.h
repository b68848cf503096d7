#pragma once

#include <cstdint>
#include <optional>

#include "generator/engine/fixed_bits.h"
#include "generator/engine/string_request.h"
#include "generator/policy/strength.h"

namespace tarvolin {

// A length and the exact strength of the request at it.
struct LengthStrength {
    std::uint32_t length = 0;
    Strength strength;
};

// What the search for a target entropy found. The figure compared is the
// min-entropy: it is never above the Shannon entropy, so a length that
// reaches the target reaches it by both of the figures --entropy prints.
struct EntropyLength {
    // The shortest length that reaches the target.
    std::optional<LengthStrength> reached;
    // When none does, the most that any length gives, at the shortest length
    // that gives it; nothing when no length of the range gives a password.
    std::optional<LengthStrength> most;
};

// The shortest length from `shortest` to `longest` at which `shape`, with
// that length, has a min-entropy of at least `bits`. Only the length of
// `shape` is varied: its tables, requirements and run limit stay. The
// search is exact for every request (see the .cpp for why it may halve the
// range instead of trying each length), and so is the comparison with
// `bits` where every password is equally likely: there the count itself
// decides, in integers, near the target.
EntropyLength ShortestLengthReaching(const StringRequest& shape, std::uint32_t shortest,
                                     std::uint32_t longest, FixedBits bits);

}  // namespace tarvolin
