#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "generator/random/random_source.h"

namespace tarvolin {

// Which byte values a draw accepts: a table of 256 entries, 1 for accepted.
using ByteSet = std::array<std::uint8_t, 256>;

// The next byte of a source's stream whose value is in one set; the bytes
// before it are skipped. The same result as calling NextByte() until one is
// accepted, but the source's block is sifted in one branch-free pass, so
// rejection costs no mispredicted branch per byte. Bytes that the source hands
// out by other calls meanwhile are never reused.
class ByteSifter {
public:
    explicit ByteSifter(const ByteSet& accept) : accept_(accept) {}

    std::optional<std::uint8_t> Next(RandomSource& random)
    {
        while (random.Refills() == siftedBlock_ && nextAccepted_ < acceptedCount_) {
            const std::uint16_t at = accepted_[nextAccepted_++];
            if (at >= random.NextPosition()) {
                return random.TakeAt(at);
            }
        }
        return SiftAndTake(random);
    }

private:
    // Out of line, so that the callers' loops stay small.
    std::optional<std::uint8_t> SiftAndTake(RandomSource& random);

    const ByteSet& accept_;
    // Positions in the source's block number siftedBlock_, from where the
    // sifting began, of the bytes that accept_ accepts.
    std::array<std::uint16_t, RandomSource::kBlockSize> accepted_{};
    std::size_t nextAccepted_ = 0;
    std::size_t acceptedCount_ = 0;
    std::uint64_t siftedBlock_ = 0;
};

}  // namespace tarvolin
