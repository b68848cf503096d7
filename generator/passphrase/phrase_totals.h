#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvolin {

// A token as the totals see it: its length in characters and the
// one-character requirements it meets, a bit each.
struct TokenTally {
    std::uint32_t length = 0;
    std::uint32_t meets = 0;
};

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
                                     std::uint32_t wordCount, std::size_t needs,
                                     const LengthWindow& window, double maxOperations);

// The sequences that meet every requirement of `tracked`, by inclusion and
// exclusion over the avoiding totals.
BigCount Meeting(const std::vector<BigCount>& avoiding, std::uint32_t tracked);

// Which requirements the counts must track, the others checked once a
// sequence is drawn, and it drawn again if they fail: the fewest, such that
// the draws and redraws take at most kMaxExtraRandomness more randomness
// than the entropy. All of them when nothing meets them all.
inline constexpr double kMaxExtraRandomness = 0.01;
std::uint32_t ChooseTracked(const std::vector<BigCount>& avoiding);

}  // namespace tarvolin
