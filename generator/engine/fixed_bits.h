#pragma once

// Numbers of bits in fixed point, for the decisions that must come out the
// same on every build: whether a count reaches a target, and which of two
// counts holds more. Integers only: no rounding mode, precision or libm
// enters them.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

#include "generator/engine/big_uint.h"

namespace tarvolin {

// whole + fraction / 2^64.
struct FixedBits {
    std::int64_t whole = 0;
    std::uint64_t fraction = 0;

    friend constexpr auto operator<=>(const FixedBits&, const FixedBits&) = default;

    // The nearest double, the same on every build.
    double ToDouble() const;
    // The figure of a double, exactly where it has no bits below 2^-64; for
    // |x| below 2^62.
    static FixedBits FromDouble(double x);
    // The smallest step: 2^-64.
    static constexpr FixedBits Step() { return {0, 1}; }
};

FixedBits operator+(FixedBits a, FixedBits b);
FixedBits operator-(FixedBits a, FixedBits b);
// a times n.
FixedBits Times(FixedBits a, std::uint32_t n);

// log2 x for x above 0, to 64 fractional bits: the result r has
// r <= log2 x < r + 2^-64 + 2^-124, so it is log2 x rounded down except
// within 2^-124 above a multiple of 2^-64, where it may be a step below.
FixedBits Log2Down(ConstLimbs x);

// The same bound above: log2 x <= Log2Up(x), at most two steps over.
inline FixedBits Log2Up(ConstLimbs x)
{
    return Log2Down(x) + FixedBits::Step();
}

// A decimal number as it is written, 80, 80.5, .5, 1e2 or 2.5E-1, rounded up
// to the next multiple of 2^-64, so that a count meets it exactly when
// Log2Down of the count is at least this (up to Log2Down's one step).
// Nothing for other text, or for a number of 2^40 or more.
std::optional<FixedBits> BitsUp(std::string_view decimal);

}  // namespace tarvolin
