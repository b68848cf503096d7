#include "generator/engine/portable_math.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace tarvolin {

namespace {

constexpr int kExponentBias = 1023;
constexpr int kMantissaBits = 52;
constexpr double kLn2 = 0.693147180559945309417232121458176568;
constexpr double kLog2E = 1.44269504088896340735992468100189214;
constexpr double kSqrt2 = 1.41421356237309504880168872420969808;

// x times 2^n, n of any size, rounded once where the result is normal.
double Scale(double x, int n)
{
    while (n > 1000) {
        x *= PowerOfTwo(1000);
        n -= 1000;
    }
    while (n < -1000) {
        x *= PowerOfTwo(-1000);
        n += 1000;
    }
    return x * PowerOfTwo(n);
}

// ln m for m in [sqrt(1/2), sqrt(2)]: 2 atanh s with s = (m - 1) / (m + 1),
// |s| <= 0.172, whose odd series has shrunk below 2^-60 by s^23.
double LnNearOne(double m)
{
    const double s = (m - 1) / (m + 1);
    const double s2 = s * s;
    double sum = 0;
    for (int k = 21; k >= 1; k -= 2) {
        sum = sum * s2 + 1.0 / k;
    }
    return 2 * s * sum;
}

// e^y for |y| <= ln2 / 2, by its Taylor series to the 18th term.
double ExpSmall(double y)
{
    double sum = 1;
    for (int k = 18; k >= 1; --k) {
        sum = 1 + sum * y / k;
    }
    return sum;
}

}  // namespace

double Log2(double x)
{
    if (x == 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (!(x > 0) || x == std::numeric_limits<double>::infinity()) {
        return x > 0 ? x : std::numeric_limits<double>::quiet_NaN();
    }
    int exponent = 0;
    if (x < std::numeric_limits<double>::min()) {
        x *= PowerOfTwo(64);
        exponent = -64;
    }
    const auto bits = std::bit_cast<std::uint64_t>(x);
    exponent += static_cast<int>(bits >> kMantissaBits) - kExponentBias;
    // The mantissa as a number in [1, 2).
    double m = std::bit_cast<double>((bits & ((std::uint64_t{1} << kMantissaBits) - 1)) |
                                     (std::uint64_t{kExponentBias} << kMantissaBits));
    if (m > kSqrt2) {
        m /= 2;
        ++exponent;
    }
    return exponent + LnNearOne(m) * kLog2E;
}

double Exp2(double x)
{
    if (!(x > -1100)) {
        return x != x ? x : 0;
    }
    if (x > 1100) {
        return std::numeric_limits<double>::infinity();
    }
    // x = n + f with n whole and |f| <= 1/2.
    const auto n = static_cast<int>(x < 0 ? x - 0.5 : x + 0.5);
    const double f = x - n;
    return Scale(ExpSmall(f * kLn2), n);
}

}  // namespace tarvolin
