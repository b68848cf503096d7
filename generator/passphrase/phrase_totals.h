#pragma once

// How many sequences of words and separators avoid each set of the
// one-character requirements, with no table: the totals that choose what the
// tables track.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "generator/passphrase/phrase_tokens.h"

namespace tarvolin {

using BigCount = std::vector<std::uint32_t>;

// The lengths a passphrase may have, both ends included.
struct LengthWindow {
    std::uint64_t min = 0;
    std::optional<std::uint64_t> max;
};

// For every set S of the `needs` requirements (bit r for requirement r), the
// number of sequences word, separator, ..., word of `wordCount` words whose
// length lies in `window` and whose tokens meet none of S, indexed by S.
// Without a run limit such a sequence is a power of one polynomial in the
// length, whose window is summed from its coefficients: no table. Every
// separator has the same length. Empty when it would take more than
// `maxOperations` limb operations.
std::vector<BigCount> AvoidingTotals(std::span<const TokenTally> words,
                                     std::span<const TokenTally> separators,
                                     std::uint32_t wordCount, std::size_t requirements,
                                     const LengthWindow& window, std::uint64_t maxOperations);

// The sequences that meet every requirement of `tracked`, by inclusion and
// exclusion over the avoiding totals.
BigCount Meeting(const std::vector<BigCount>& avoiding, std::uint32_t tracked);

}  // namespace tarvolin
