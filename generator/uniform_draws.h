#pragma once

#include <cassert>
#include <cstdint>
#include <optional>

namespace tarvolin {

// Exact uniform draws from a stream of random bytes that spend, on average,
// little more than log2(m) bits of the stream per draw from [0, m).
//
// The state is a number uniformly distributed on [0, range), independent of
// everything drawn so far. A draw from [0, m) splits the largest multiple of
// m below range into (value mod m, value div m): the first is the result,
// uniform on [0, m), the second the new state, uniform on [0, range div m)
// and independent of the result. A value in the sliver above that multiple
// is still uniform on what is left and is kept, so nothing is biased and
// little is lost. The state is topped up with kRefillBits fresh bits whenever
// range falls below 2^(kStateBits - kRefillBits); the product then still
// fits in kStateBits bits.
//
// The widths are parameters so that tests can enumerate every input of a
// small instance; the password sampler uses 64-bit state and 32-bit refills,
// where the sliver is under m / 2^32 of the range.
template <int kStateBits, int kRefillBits>
class UniformDraws {
    static_assert(kRefillBits % 8 == 0 && kRefillBits < kStateBits && kStateBits <= 64);

public:
    static constexpr std::uint64_t kRefillBelow = std::uint64_t{1} << (kStateBits - kRefillBits);

    // A uniformly chosen number in [0, m), 1 <= m <= kRefillBelow; nothing
    // when `nextByte` (a callable returning std::optional<std::uint8_t>)
    // fails. A failure empties the state: what was drawn before is not reused.
    template <typename NextByte>
    std::optional<std::uint32_t> Draw(std::uint32_t m, NextByte&& nextByte)
    {
        assert(m >= 1 && m <= kRefillBelow && "a draw from [0, m) needs 1 <= m <= kRefillBelow");
        for (;;) {
            while (range_ < kRefillBelow) {
                if (!Refill(nextByte)) {
                    value_ = 0;
                    range_ = 1;
                    return std::nullopt;
                }
            }
            const std::uint64_t quotient = range_ / m;
            const std::uint64_t limit = quotient * m;
            if (value_ < limit) {
                const auto result = static_cast<std::uint32_t>(value_ % m);
                value_ /= m;
                range_ = quotient;
                return result;
            }
            value_ -= limit;
            range_ -= limit;
        }
    }

private:
    template <typename NextByte>
    bool Refill(NextByte& nextByte)
    {
        for (int i = 0; i < kRefillBits / 8; ++i) {
            const std::optional<std::uint8_t> byte = nextByte();
            if (!byte) {
                return false;
            }
            value_ = value_ << 8 | *byte;
            range_ <<= 8;
        }
        return true;
    }

    std::uint64_t value_ = 0;
    std::uint64_t range_ = 1;
};

}  // namespace tarvolin
