#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarvolin {

// floor(a * b / 2^kBits) for a, b < 2^kBits, kBits even and at most 64, from
// half-width pieces: with h = kBits / 2, a = a1 2^h + a0 and b = b1 2^h + b0,
//   a b = a1 b1 2^(2h) + (a1 b0 + a0 b1) 2^h + a0 b0.
// The top half of a0 b0 is added to a1 b0, the low half of that to a0 b1;
// each sum is at most (2^h - 1)^2 + 2^h - 1 < 2^(2h), so nothing overflows,
// and the high halves of both sums are the carries into a1 b1. Tests run it
// at 16 bits, where every carry can be enumerated; the i686 build runs it at
// 64 bits.
template <int kBits>
constexpr std::uint64_t MulHighByHalves(std::uint64_t a, std::uint64_t b)
{
    static_assert(kBits % 2 == 0 && kBits >= 2 && kBits <= 64);
    constexpr int h = kBits / 2;
    constexpr std::uint64_t lowMask = (std::uint64_t{1} << h) - 1;
    const std::uint64_t a0 = a & lowMask, a1 = a >> h;
    const std::uint64_t b0 = b & lowMask, b1 = b >> h;
    const std::uint64_t low = a0 * b0;
    const std::uint64_t mid1 = a1 * b0 + (low >> h);
    const std::uint64_t mid2 = a0 * b1 + (mid1 & lowMask);
    return a1 * b1 + (mid1 >> h) + (mid2 >> h);
}

template <int kBits>
constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b)
{
#ifdef __SIZEOF_INT128__
    if constexpr (kBits == 64) {
        __extension__ using Wide = unsigned __int128;
        return static_cast<std::uint64_t>((static_cast<Wide>(a) * b) >> 64);
    }
#endif
    return MulHighByHalves<kBits>(a, b);
}

// a * b as its high and low kBits bits, for a, b < 2^kBits.
struct WideProduct {
    std::uint64_t high;
    std::uint64_t low;
};

template <int kBits>
constexpr WideProduct MulWide(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = kBits == 64 ? UINT64_MAX : (std::uint64_t{1} << kBits) - 1;
    return {MulHigh<kBits>(a, b), a * b & mask};
}

// Division of numbers below 2^kBits by a divisor d fixed in advance, by one
// multiplication and at most one correction; the division that makes the
// reciprocal is paid once per divisor.
//
// With 2^kBits - 1 = r d + t, 0 <= t < d, the reciprocal is r, and for
// x < 2^kBits:
//   x r / 2^kBits = x / d - x (1 + t) / (d 2^kBits),
// where the subtracted term is below 1 because x < 2^kBits and 1 + t <= d. So
// floor(x r / 2^kBits) is floor(x / d) or one less; the remainder
// x - q d then lies in [0, 2d), and one comparison makes both exact.
template <int kBits>
class Reciprocal {
    static_assert(kBits >= 2 && kBits <= 64);

public:
    static constexpr std::uint64_t kMax =
        kBits == 64 ? UINT64_MAX : (std::uint64_t{1} << kBits) - 1;

    // 1 <= d <= kMax.
    explicit constexpr Reciprocal(std::uint64_t d) : d_(d), r_(kMax / d)
    {
        assert(d >= 1 && d <= kMax && "a divisor of the width");
    }

    std::uint64_t Divisor() const { return d_; }

    // x / d and x % d, for x <= kMax.
    struct QuotientRemainder {
        std::uint64_t quotient;
        std::uint64_t remainder;
    };
    constexpr QuotientRemainder Divide(std::uint64_t x) const
    {
        std::uint64_t q = MulHigh<kBits>(x, r_);
        std::uint64_t rest = x - q * d_;
        const bool over = rest >= d_;
        q += over;
        rest -= over ? d_ : 0;
        return {q, rest};
    }

private:
    std::uint64_t d_;
    std::uint64_t r_;
};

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
// fits in kStateBits bits. Both divisions are by a Reciprocal.
//
// Table entries are drawn as digits (DrawDigits): one draw from [0, m^k)
// gives k digits in base m, each by a multiplication, so an entry costs no
// division and one draw from the state serves several entries.
//
// The widths are parameters so that tests can enumerate every input of a
// small instance; the password sampler uses 64-bit state and 32-bit refills,
// where the sliver is under m / 2^32 of the range.
template <int kStateBits, int kRefillBits>
class UniformDraws {
    static_assert(kRefillBits % 8 == 0 && kRefillBits < kStateBits && kStateBits <= 64);

public:
    static constexpr std::uint64_t kRefillBelow = std::uint64_t{1} << (kStateBits - kRefillBits);
    static constexpr std::size_t kDigitSlots = 2;
    using StateReciprocal = Reciprocal<kStateBits>;

    // A uniformly chosen number in [0, m), 1 <= m <= kRefillBelow; nothing
    // when `nextByte` (a callable returning std::optional<std::uint8_t>)
    // fails. A failure empties the state and every slot's digits: what was
    // drawn before is not reused.
    template <typename NextByte>
    std::optional<std::uint32_t> Draw(std::uint32_t m, NextByte&& nextByte)
    {
        return Draw(StateReciprocal(m), nextByte);
    }

    // The same with m's reciprocal made in advance.
    template <typename NextByte>
    std::optional<std::uint32_t> Draw(const StateReciprocal& m, NextByte&& nextByte)
    {
        std::uint64_t result = 0;
        if (!DrawFromState(m, nextByte, result)) {
            Empty();
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(result);
    }

    // Takes back `index`, a number uniform on [0, k), 1 <= k <= kRefillBelow,
    // independent of every result handed out and of the state: which of k
    // table entries of one character a draw gave, say. The state (value,
    // range) becomes (value k + index, range k), again uniform on its range
    // and independent of every result, so the next draws spend it instead of
    // fresh bytes. When range k would not fit the width, index is dropped,
    // which changes nothing but the cost.
    void Keep(std::uint32_t k, std::uint32_t index)
    {
        assert(k >= 1 && k <= kRefillBelow && index < k);
        const auto [high, low] = MulWide<kStateBits>(state_.range, k);
        if (high == 0) {
            state_.value = state_.value * k + index;
            state_.range = low;
        }
    }

    // Makes `slot` give digits in [0, m), 1 <= m <= kRefillBelow. A slot
    // that gives them already keeps the digits it holds; otherwise they are
    // dropped, which changes nothing, as they are independent of all else.
    void UseDigits(std::size_t slot, std::uint32_t m)
    {
        assert(slot < kDigitSlots);
        if (digits_[slot].m != m) {
            digits_[slot] = Digits(m);
        }
    }

    // `count` digits of `slot` (see UseDigits), each passed to sink(digit)
    // in order; `sink` is returned, or nothing when `nextByte` fails
    // part-way. The sink is a value, so that what it holds stays in
    // registers while the digits are made.
    //
    // A slot holds the base-m digits of x, a number uniform on [0, M),
    // M = m^k the largest power of m within kRefillBelow, drawn from the
    // state and independent of all else. Its k digits are then independent
    // and uniform on [0, m), as x and its digits are a bijection; those a
    // call leaves stay for the next, so nothing is spent that no result uses.
    //
    // The digits come from the most significant, each by one multiplication
    // of a fraction of W = kFractionBits bits. With R = ceil(2^W / M) =
    // (2^W + e) / M, 0 <= e < M, the slot starts from
    //   F = x R = 2^W (x / M + d),  d = x e / (M 2^W) < M / 2^W,
    // below 2^W as x < M and M^2 <= 2^W. A step takes floor(m F / 2^W) as the
    // digit and m F mod 2^W as the next F. Before the step that gives the
    // digit j + 1 (j = 0 .. k - 1), x / M has become a / m^(k-j) for an
    // integer a, and d has become m^j d < m^j M / 2^W <= 1 / m^(k-j), since
    // M^2 = m^j M m^(k-j) <= 2^W. m a / m^(k-j) lies at least 1 / m^(k-j-1)
    // below the next integer and m times the error is below that, so the
    // floor is the exact digit and the error carried on stays as stated.
    template <typename Sink, typename NextByte>
    std::optional<Sink> DrawDigits(std::size_t slot, std::uint32_t count, Sink sink,
                                   NextByte& nextByte)
    {
        assert(slot < kDigitSlots && digits_[slot].m > 0 && "UseDigits first");
        // What changes per digit is copied out and back, so that it stays in
        // registers while the sink writes; the state, used once per batch,
        // stays in memory and leaves the registers to the loop.
        const Digits& d = digits_[slot];
        const std::uint64_t m = d.m;
        std::uint64_t fraction = d.fraction;
        std::uint32_t left = d.left;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (left == 0) {
                std::uint64_t batch = 0;
                if (!DrawFromState(d.batch, nextByte, batch)) {
                    Empty();
                    return std::nullopt;
                }
                fraction = batch * d.toFraction;
                left = d.perBatch;
            }
            const auto [digit, rest] = MulWide<kFractionBits>(fraction, m);
            sink(static_cast<std::uint32_t>(digit));
            fraction = rest;
            --left;
        }
        digits_[slot].fraction = fraction;
        digits_[slot].left = left;
        return sink;
    }

private:
    static constexpr int kFractionBits = 2 * (kStateBits - kRefillBits);
    static_assert(kFractionBits <= 64);

    struct Digits {
        Digits() = default;
        explicit Digits(std::uint32_t radix) : m(radix)
        {
            assert(m >= 1 && m <= kRefillBelow && "a digit of the width");
            std::uint64_t power = m;
            perBatch = 1;
            // A radix of 1 has no power above the limit; its digits are all 0,
            // as is every fraction.
            while (perBatch < 64 && power * m <= kRefillBelow) {
                power *= m;
                ++perBatch;
            }
            batch = StateReciprocal(power);
            toFraction = power == 1 ? 0 : Reciprocal<kFractionBits>::kMax / power + 1;
        }

        std::uint64_t m = 0;
        std::uint32_t perBatch = 0;
        StateReciprocal batch{1};
        std::uint64_t toFraction = 0;  // ceil(2^kFractionBits / m^perBatch)
        std::uint64_t fraction = 0;
        std::uint32_t left = 0;
    };

    // A number uniform on [0, m) into `result`, false when `nextByte` fails;
    // the state is copied in and out, so that the draw runs in registers.
    template <typename NextByte>
    bool DrawFromState(const StateReciprocal& m, NextByte& nextByte, std::uint64_t& result)
    {
        State state = state_;
        if (!state.Draw(m, nextByte, result)) {
            return false;
        }
        state_ = state;
        return true;
    }

    // The number uniform on [0, range) that the draws split.
    struct State {
        std::uint64_t value = 0;
        std::uint64_t range = 1;

        // A number uniform on [0, m) into `result`; false when `nextByte` fails.
        template <typename NextByte>
        bool Draw(const StateReciprocal& m, NextByte& nextByte, std::uint64_t& result)
        {
            assert(m.Divisor() <= kRefillBelow && "a draw from [0, m) needs m <= kRefillBelow");
            for (;;) {
                while (range < kRefillBelow) {
                    if (!Refill(nextByte)) {
                        return false;
                    }
                }
                const auto [quotient, sliver] = m.Divide(range);
                const std::uint64_t limit = range - sliver;
                if (value < limit) {
                    const auto [next, drawn] = m.Divide(value);
                    value = next;
                    range = quotient;
                    result = drawn;
                    return true;
                }
                value -= limit;
                range -= limit;
            }
        }

        // A source that reads four bytes at once (Word(w), the first byte
        // most significant) refills 32 bits in one step; the bytes are the same.
        template <typename NextByte>
        bool Refill(NextByte& nextByte)
        {
            if constexpr (kRefillBits == 32 && requires(std::uint32_t w) { nextByte.Word(w); }) {
                std::uint32_t word = 0;
                if (!nextByte.Word(word)) {
                    return false;
                }
                value = value << 32 | word;
                range <<= 32;
                return true;
            }
            for (int i = 0; i < kRefillBits / 8; ++i) {
                const std::optional<std::uint8_t> byte = nextByte();
                if (!byte) {
                    return false;
                }
                value = value << 8 | *byte;
                range <<= 8;
            }
            return true;
        }
    };

    void Empty()
    {
        state_ = State{};
        for (Digits& d : digits_) {
            d.fraction = 0;
            d.left = 0;
        }
    }

    State state_;
    std::array<Digits, kDigitSlots> digits_{};
};

}  // namespace tarvolin
