// The arithmetic that decides: the fixed-point logarithm of counts against
// exact powers, decimal targets against their exact values, and the portable
// logarithms against the platform's own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/engine/fixed_bits.h"
#include "generator/engine/portable_math.h"

namespace tarvolin {
namespace {

using Number = std::vector<std::uint32_t>;

// Builds a two-limb number with the low 32 bits first, so 0xfedcba9876543210 becomes {0x76543210,
// 0xfedcba98}; even a small x keeps a zero high limb.
Number Of(std::uint64_t x)
{
    return {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(x >> 32)};
}

// x^(2^k), exactly.
Number PowerOfPowerOfTwo(std::uint64_t x, int k)
{
    Number n = Of(x);
    for (int i = 0; i < k; ++i) {
        // A product of two n-limb numbers needs at most 2n limbs, and the extra one gives room for
        // carries; the size roughly doubles on each of the k squarings.
        Number square(2 * n.size() + 1, 0);
        for (std::size_t j = 0; j < n.size(); ++j) {
            // Adds n times its j-th limb at limb offset j; summed over every j, this is schoolbook
            // multiplication, giving n squared.
            AddMultiple(Limbs(square).subspan(j), n, n[j]);
        }
        n = square;
    }
    return n;
}

// The first k fractional bits of log2 x are those of floor(2^k log2 x), which
// is the bit length of x^(2^k) less one: exact, by integers alone.
TEST(FixedBits, Log2DownHasTheExactLeadingBits)
{
    // Eleven squarings check eleven fractional bits, while x^(2^11) stays a few thousand limbs
    // even for the 64-bit x.
    constexpr int k = 11;
    const std::uint64_t xs[] = {2,
                                3,
                                5,
                                7,
                                10,
                                26,
                                62,
                                94,
                                7776,
                                1296,
                                65535,
                                65537,
                                1000003,
                                (std::uint64_t{1} << 40) - 1,
                                0xfedcba9876543210u};
    for (const std::uint64_t x : xs) {
        const FixedBits r = Log2Down(Of(x));
        const Number power = PowerOfPowerOfTwo(x, k);
        // Here scaled is floor(2^k log2 x). For x = 2, 2^2048 has bit length 2049, so scaled is
        // 2048, which gives whole 1 and fraction 0.
        const auto scaled = static_cast<std::uint64_t>(BitLength(power) - 1);
        EXPECT_EQ(static_cast<std::uint64_t>(r.whole), scaled >> k) << x;
        // The top k bits of the 64-bit fraction must equal the low k bits of scaled.
        EXPECT_EQ(r.fraction >> (64 - k), scaled & ((1u << k) - 1)) << x;
    }
}

TEST(FixedBits, Log2DownIsExactOnPowersOfTwoAndBelowThemJustUnder)
{
    // Here e runs over 0, 7, ..., 196, which reaches into the seventh of the eight 32-bit limbs.
    for (int e = 0; e < 200; e += 7) {
        Number n(8, 0);
        // Sets the single bit e, so n is exactly 2^e.
        n[static_cast<std::size_t>(e / 32)] = 1u << (e % 32);
        EXPECT_EQ(Log2Down(n), (FixedBits{e, 0})) << e;
        if (e > 0) {
            Number less = n;
            const std::uint32_t one[] = {1};
            Subtract(less, one);
            EXPECT_LT(Log2Down(less), (FixedBits{e, 0})) << e;
            // log2(2^e - 1) falls short of e by about 1.44 * 2^-e. From e = 70 on, that gap is far
            // under the 2^-64 step, so rounding down lands on the largest value below e.
            if (e >= 70) {
                EXPECT_EQ(Log2Down(less), (FixedBits{e - 1, ~std::uint64_t{0}})) << e;
            }
        }
    }
}

// Against the platform's log2, whose error (an ulp, 2^-46 bit at 100 bits)
// is far below what is checked.
TEST(FixedBits, Log2DownAgreesWithTheFigure)
{
    // Starting from x = 3, each step multiplies x by 7 and adds 1 (3, 22, 155, ...), which samples
    // about twenty values up to 2^60.
    for (std::uint64_t x = 3; x < (std::uint64_t{1} << 60); x = x * 7 + 1) {
        const double figure = Log2Down(Of(x)).ToDouble();
        EXPECT_NEAR(figure, std::log2(static_cast<double>(x)), 1e-12) << x;
    }
}

TEST(FixedBits, DecimalTargetsAreReadExactlyAndRoundedUp)
{
    struct Case {
        std::string_view text;
        std::optional<FixedBits> bits;
    };
    // The fraction counts units of 2^-64, so 2^63 is one half and kHalf >> 1 is one quarter.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    // Only unsigned decimals with an optional point and exponent are read. A value below one step
    // rounds up to Step rather than to zero. 1099511627775 is 2^40 - 1 and is accepted, while 2^40
    // and larger are refused.
    const Case cases[] = {
        {"80", FixedBits{80, 0}},
        {"80.5", FixedBits{80, kHalf}},
        {".5", FixedBits{0, kHalf}},
        {"5.", FixedBits{5, 0}},
        {"007.250", FixedBits{7, kHalf >> 1}},
        {"1e2", FixedBits{100, 0}},
        {"1E+2", FixedBits{100, 0}},
        {"2.5E-1", FixedBits{0, kHalf >> 1}},
        {"12.5e1", FixedBits{125, 0}},
        // 0.1 * 2^64 = 1844674407370955161.6, rounded up.
        {"0.1", FixedBits{0, 1844674407370955162u}},
        {"1e-100000", FixedBits::Step()},
        {"0", FixedBits{}},
        {"0.000", FixedBits{}},
        {"1099511627775", FixedBits{1099511627775, 0}},
        {"1099511627776", std::nullopt},
        {"1e20", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1 ", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitsUp(c.text), c.bits) << c.text;
    }
}

TEST(FixedBits, ArithmeticCarries)
{
    // almost is 4 - 2^-64, so adding one step must carry into the whole part.
    const FixedBits almost{3, ~std::uint64_t{0}};
    EXPECT_EQ(almost + FixedBits::Step(), (FixedBits{4, 0}));
    EXPECT_EQ((FixedBits{4, 0}) - FixedBits::Step(), almost);
    // 1.5 times 3 is 4.5.
    EXPECT_EQ(Times(FixedBits{1, std::uint64_t{1} << 63}, 3),
              (FixedBits{4, std::uint64_t{1} << 63}));
    // (4 - 2^-64) * 2^20 = 4 * 2^20 - 2^-44. That is a whole part of (4 << 20) - 1, with a
    // fraction of all ones shifted left 20.
    EXPECT_EQ(Times(almost, 1u << 20), (FixedBits{(4 << 20) - 1, ~std::uint64_t{0} << 20}));
    // A negative value keeps a non-negative fraction: -0.25 is whole -1 plus 0.75, and 3 << 62 is
    // 0.75 * 2^64.
    EXPECT_EQ(FixedBits::FromDouble(-0.25), (FixedBits{-1, 3ull << 62}));
    EXPECT_EQ((FixedBits{-1, 3ull << 62}).ToDouble(), -0.25);
}

TEST(PortableMath, LogarithmsAndPowersWithinAFewUlps)
{
    // Starting at 1e-310 takes in subnormal inputs; each step multiplies x by 1.37.
    for (double x = 1e-310; x < 1e300; x *= 1.37) {
        const double mine = Log2(x);
        const double theirs = std::log2(x);
        // The tolerance is four ulps of the platform's result. The added 1e-300 keeps it positive
        // where that result is zero, as at x = 1.
        EXPECT_NEAR(mine, theirs, 4 * std::abs(std::nextafter(theirs, 0.0) - theirs) + 1e-300) << x;
    }
    for (double y = -1070; y < 1020; y += 0.731) {
        const double mine = Exp2(y);
        const double theirs = std::exp2(y);
        // Below -1022 the results are subnormal and carry fewer significant bits, so only the
        // ratio to within 1e-3 is checked there.
        EXPECT_NEAR(mine / theirs, 1.0, y < -1022 ? 1e-3 : 4e-16) << y;
    }
    EXPECT_EQ(Log2(0.0), -INFINITY);
    EXPECT_EQ(Log2(1024.0), 10.0);
    EXPECT_EQ(Exp2(10.0), 1024.0);
    EXPECT_EQ(Exp2(-2000.0), 0.0);
}

}  // namespace
}  // namespace tarvolin
