#pragma once

// Logarithms and powers of two from + - * / alone, so that every build, with
// its own libm or none, computes the same double from the same input.

#include <bit>
#include <cstdint>

namespace tarvolin {

// log2 x for x > 0, within a few units in the last place; -infinity for 0.
double Log2(double x);

// 2^x, within a few units in the last place; 0 far below and infinity far
// above the range of a double.
double Exp2(double x);

// 2^n exactly, for n within a double's normal range.
constexpr double PowerOfTwo(int n)
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

}  // namespace tarvolin
