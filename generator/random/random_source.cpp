/*
 * Refills the byte block that RandomSource hands out, reads words that straddle two blocks, and
 * fills blocks from ClassicRand.
 */
#include "generator/random/random_source.h"

namespace tarvolin {

RandomSource::~RandomSource() = default;

bool RandomSource::Refill()
{
    // Failed attempts are counted too, so any refill shows as a change in Refills().
    ++refills_;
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
        // Bytes go in most significant first, as on NextWord's fast path; on failure `word` is
        // left untouched.
        bytes = bytes << 8 | *byte;
    }
    word = bytes;
    return true;
}

bool LcgRandomSource::Fill(std::span<std::uint8_t> block)
{
    for (auto& byte : block) {
        byte = static_cast<std::uint8_t>(rand_.Next() & 0xFF);
    }
    return true;
}

}  // namespace tarvolin
