/*
 * Buffers bytes from a subclass's Fill into block_ and hands them out through the next_ and
 * filled_ cursors. SiftAndTake scans the rest of a block for bytes an acceptance set admits,
 * refilling when the block runs out. The LCG source fills each byte from rand_.
 */
#include "generator/random_source.h"

namespace tarvolin {

RandomSource::~RandomSource() = default;

bool RandomSource::Refill()
{
    // Any sifted positions from the old block would point at the new bytes, so they are dropped
    // first.
    acceptedCount_ = nextAccepted_ = 0;
    if (!Fill(block_)) {
        // Stay empty: a failed source never hands out stale bytes.
        next_ = filled_ = 0;
        return false;
    }
    next_ = 0;
    filled_ = block_.size();
    return true;
}

bool RandomSource::WordAcrossBlocks(std::uint32_t& word)
{
    std::uint32_t bytes = 0;
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::uint8_t> byte = NextByte();
        if (!byte) {
            return false;
        }
        // Bytes combine big-endian: 0x12, 0x34, 0x56, 0x78 give 0x12345678. On failure `word` is
        // left untouched, though the bytes already read stay consumed.
        bytes = bytes << 8 | *byte;
    }
    word = bytes;
    return true;
}

std::optional<std::uint8_t> RandomSource::SiftAndTake(const ByteSet& accept)
{
    for (;;) {
        if (next_ == filled_ && !Refill()) {
            return std::nullopt;
        }
        // Record every position, advance only past accepted ones.
        acceptedCount_ = nextAccepted_ = 0;
        for (std::size_t i = next_; i < filled_; ++i) {
            accepted_[acceptedCount_] = static_cast<std::uint16_t>(i);
            // Each position goes into the next free slot, which is kept only when accept admits
            // its byte, so a rejected slot is overwritten by the next position.
            acceptedCount_ += accept[block_[i]];
        }
        sifted_ = &accept;
        if (acceptedCount_ > 0) {
            const std::uint16_t at = accepted_[nextAccepted_++];
            next_ = at + 1u;
            return block_[at];
        }
        // No byte in the block was accepted, so all of it is discarded and the loop refills.
        next_ = filled_;
    }
}

bool LcgRandomSource::Fill(std::span<std::uint8_t> block)
{
    for (auto& byte : block) {
        byte = static_cast<std::uint8_t>(rand_.Next() & 0xFF);
    }
    return true;
}

}  // namespace tarvolin
