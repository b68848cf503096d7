#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "generator/engine/portable_math.h"

namespace tarvolin {

// Unsigned big integers as little-endian spans of 32-bit limbs, for the exact
// counts of the sampler. The caller owns the storage (one arena for a whole
// table), so a number costs no allocation of its own, and sizes it so that
// nothing overflows. Spans of different lengths compare and combine as if the
// shorter one were padded with zero limbs.
using Limbs = std::span<std::uint32_t>;
using ConstLimbs = std::span<const std::uint32_t>;

inline constexpr int kLimbBits = 32;

// sum[i...] += carry.
inline void CarryInto(Limbs sum, std::size_t i, std::uint64_t carry)
{
    for (; carry != 0; ++i) {
        assert(i < sum.size() && "the sum's limbs must hold the result");
        carry += sum[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= kLimbBits;
    }
}

// sum += x * w.
inline void AddMultiple(Limbs sum, ConstLimbs x, std::uint32_t w)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        carry += std::uint64_t{x[i]} * w + sum[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= kLimbBits;
    }
    CarryInto(sum, x.size(), carry);
}

// Weights that a 64-bit limb gathers before it is settled: a limb times a
// weight is below 2^32 times the weight, so weights summing to 2^31 (or one
// weight alone, below 2^32) cannot overflow it.
inline constexpr std::uint64_t kMaxWideWeight = std::uint64_t{1} << 31;

// sum += wide, the limbs of `wide` each up to 2^63 and gathered with no carry
// between them (which vectorizes), carried into `sum`; `wide` is cleared.
inline void Settle(Limbs sum, std::span<std::uint64_t> wide)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const std::uint64_t low = (wide[i] & 0xFFFFFFFFu) + sum[i] + (carry & 0xFFFFFFFFu);
        carry = (wide[i] >> kLimbBits) + (carry >> kLimbBits) + (low >> kLimbBits);
        sum[i] = static_cast<std::uint32_t>(low);
        wide[i] = 0;
    }
    CarryInto(sum, wide.size(), carry);
}

// A sum of multiples, sum += x1 * w1 + x2 * w2 + ..., gathered in 64-bit
// limbs with no carry between them and carried into `sum` when the weights
// would pass kMaxWideWeight, and at Settle. Many short multiples cost a
// multiply-add a limb this way, against a carry chain each.
class GatheredSum {
public:
    // `wide` must be all zero and as long as the longest x added; Settle
    // leaves it zero.
    GatheredSum(Limbs sum, std::span<std::uint64_t> wide) : sum_(sum), wide_(wide) {}

    void Add(ConstLimbs x, std::uint32_t w)
    {
        assert(x.size() <= wide_.size() && "the wide limbs hold every multiple");
        if (weights_ + w > kMaxWideWeight) {
            Settle();
        }
        weights_ += w;
        for (std::size_t i = 0; i < x.size(); ++i) {
            wide_[i] += std::uint64_t{x[i]} * w;
        }
    }
    void Settle()
    {
        tarvolin::Settle(sum_, wide_);
        weights_ = 0;
    }

private:
    Limbs sum_;
    std::span<std::uint64_t> wide_;
    std::uint64_t weights_ = 0;
};

// out = x * w; out must have a limb more than x's significant ones.
inline void SetMultiple(Limbs out, ConstLimbs x, std::uint32_t w)
{
    for (auto& limb : out) {
        limb = 0;
    }
    AddMultiple(out, x, w);
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int Compare(ConstLimbs a, ConstLimbs b)
{
    for (std::size_t i = a.size() > b.size() ? a.size() : b.size(); i-- > 0;) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

// a -= b; a must not be below b.
inline void Subtract(Limbs a, ConstLimbs b)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint64_t y = (i < b.size() ? b[i] : 0) + borrow;
        borrow = a[i] < y ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(a[i] - y);
    }
    assert(borrow == 0 && "a must not be below b");
    for (std::size_t i = a.size(); i < b.size(); ++i) {
        assert(b[i] == 0 && "a must not be below b");
    }
}

inline bool IsZero(ConstLimbs a)
{
    for (const std::uint32_t limb : a) {
        if (limb != 0) {
            return false;
        }
    }
    return true;
}

// The number of bits up to the highest one, 0 for zero.
inline std::size_t BitLength(ConstLimbs a)
{
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != 0) {
            std::size_t bits = 0;
            for (std::uint32_t top = a[i]; top != 0; top >>= 1) {
                ++bits;
            }
            return i * kLimbBits + bits;
        }
    }
    return 0;
}

// Bits [at, at + count) of a, count at most 32.
inline std::uint32_t BitsAt(ConstLimbs a, std::size_t at, int count)
{
    std::uint64_t bits = 0;
    const std::size_t limb = at / kLimbBits;
    for (std::size_t i = limb + 2; i-- > limb;) {
        bits = bits << kLimbBits | (i < a.size() ? a[i] : 0);
    }
    bits >>= at % kLimbBits;
    return static_cast<std::uint32_t>(count == 32 ? bits
                                                  : bits & ((std::uint64_t{1} << count) - 1));
}

// a *= w; a must have room for the product.
inline void MultiplyBy(Limbs a, std::uint32_t w)
{
    std::uint64_t carry = 0;
    for (auto& limb : a) {
        carry += std::uint64_t{limb} * w;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= kLimbBits;
    }
    assert(carry == 0 && "a must hold the product");
}

// a /= d, d above 0; returns the remainder.
inline std::uint32_t DivideBy(Limbs a, std::uint32_t d)
{
    std::uint64_t rest = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        rest = rest << kLimbBits | a[i];
        a[i] = static_cast<std::uint32_t>(rest / d);
        rest %= d;
    }
    return static_cast<std::uint32_t>(rest);
}

// log2 of a number, from its top 64 bits, for estimates and figures shown;
// -infinity for zero. Decisions use Log2Down (fixed_bits.h).
inline double Log2(ConstLimbs x)
{
    const std::size_t bits = BitLength(x);
    if (bits == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    const std::size_t at = bits > 64 ? bits - 64 : 0;
    const double top = static_cast<double>(BitsAt(x, at + 32, 32)) * 4294967296.0 +
                       static_cast<double>(BitsAt(x, at, 32));
    return Log2(top) + static_cast<double>(at);
}

// Adds `bits` at bit `at` of a, whose bits there must be zero.
inline void SetBitsAt(Limbs a, std::size_t at, std::uint32_t bits)
{
    const std::uint64_t shifted = std::uint64_t{bits} << (at % kLimbBits);
    const std::size_t limb = at / kLimbBits;
    a[limb] |= static_cast<std::uint32_t>(shifted);
    if (const auto high = static_cast<std::uint32_t>(shifted >> kLimbBits); high != 0) {
        a[limb + 1] |= high;
    }
}

}  // namespace tarvolin
