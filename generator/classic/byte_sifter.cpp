/*
 * Sifts the source's current block when ByteSifter::Next has no cached position left, and takes
 * its first accepted byte.
 */
#include "generator/classic/byte_sifter.h"

namespace tarvolin {

std::optional<std::uint8_t> ByteSifter::SiftAndTake(RandomSource& random)
{
    for (;;) {
        if (!random.EnsureUnread()) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> block = random.Block();
        // Record every position, advance only past accepted ones.
        acceptedCount_ = nextAccepted_ = 0;
        for (std::size_t i = random.NextPosition(); i < block.size(); ++i) {
            // Each position is written every time, but the count grows only for an accepted byte,
            // so the next write overwrites a rejected one.
            accepted_[acceptedCount_] = static_cast<std::uint16_t>(i);
            acceptedCount_ += accept_[block[i]];
        }
        siftedBlock_ = random.Refills();
        if (acceptedCount_ > 0) {
            return random.TakeAt(accepted_[nextAccepted_++]);
        }
        random.TakeAt(block.size() - 1);
    }
}

}  // namespace tarvolin
