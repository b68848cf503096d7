#include "generator/engine/fixed_bits.h"

#include <array>
#include <cassert>
#include <string>

#include "generator/engine/portable_math.h"

namespace tarvolin {

namespace {

constexpr int kFractionBits = 64;

// A mantissa of 128 bits, four 32-bit limbs, least significant first.
using Wide = std::array<std::uint32_t, 4>;

// Bits [at, at + 32) of x, those below bit 0 read as zero.
std::uint32_t BitsFrom(ConstLimbs x, std::int64_t at)
{
    if (at >= 0) {
        return BitsAt(x, static_cast<std::size_t>(at), 32);
    }
    if (at <= -32) {
        return 0;
    }
    const auto shift = static_cast<int>(-at);
    return BitsAt(x, 0, 32 - shift) << shift;
}

// The top 128 bits of x, its highest one at bit 127.
Wide TopBits(ConstLimbs x, std::size_t length)
{
    Wide m{};
    for (std::size_t j = 0; j < m.size(); ++j) {
        m[m.size() - 1 - j] = BitsFrom(x, static_cast<std::int64_t>(length) - 32 * (j + 1));
    }
    return m;
}

// m * m, 256 bits.
std::array<std::uint32_t, 8> Square(const Wide& m)
{
    std::array<std::uint32_t, 8> product{};
    for (std::size_t i = 0; i < m.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < m.size(); ++j) {
            carry += std::uint64_t{m[i]} * m[j] + product[i + j];
            product[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product[i + m.size()] = static_cast<std::uint32_t>(carry);
    }
    return product;
}

// Doubles a decimal fraction given as digits after the point, in place;
// returns the digit carried out before the point.
int DoubleFraction(std::string& digits)
{
    int carry = 0;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
        const int twice = (*d - '0') * 2 + carry;
        *d = static_cast<char>('0' + twice % 10);
        carry = twice / 10;
    }
    return carry;
}

// Digits of a decimal number, its point moved `shift` places right.
struct Decimal {
    std::string digits;  // no leading zeros
    std::int64_t pointShift = 0;
};

std::optional<Decimal> ReadDecimal(std::string_view text)
{
    // Beyond this the text is no number a person means.
    constexpr std::size_t kMaxText = 4096;
    constexpr std::int64_t kMaxExponent = 100000;
    if (text.empty() || text.size() > kMaxText) {
        return std::nullopt;
    }
    Decimal d;
    std::size_t i = 0;
    bool anyDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (!(d.digits.empty() && c == '0')) {
                d.digits.push_back(c);
            }
            d.pointShift -= point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') {
            return std::nullopt;
        }
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        if (i == text.size()) {
            return std::nullopt;
        }
        std::int64_t exponent = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            exponent = std::min(exponent * 10 + (text[i] - '0'), kMaxExponent);
        }
        d.pointShift += negative ? -exponent : exponent;
    }
    return d;
}

}  // namespace

double FixedBits::ToDouble() const
{
    return static_cast<double>(whole) + static_cast<double>(fraction) * PowerOfTwo(-kFractionBits);
}

FixedBits FixedBits::FromDouble(double x)
{
    auto whole = static_cast<std::int64_t>(x);
    if (static_cast<double>(whole) > x) {
        --whole;
    }
    const double rest = (x - static_cast<double>(whole)) * PowerOfTwo(kFractionBits);
    return {whole, rest >= PowerOfTwo(kFractionBits) ? ~std::uint64_t{0}
                                                     : static_cast<std::uint64_t>(rest)};
}

FixedBits operator+(FixedBits a, FixedBits b)
{
    const std::uint64_t fraction = a.fraction + b.fraction;
    return {a.whole + b.whole + (fraction < a.fraction ? 1 : 0), fraction};
}

FixedBits operator-(FixedBits a, FixedBits b)
{
    return {a.whole - b.whole - (a.fraction < b.fraction ? 1 : 0), a.fraction - b.fraction};
}

FixedBits Times(FixedBits a, std::uint32_t n)
{
    const std::uint64_t low = (a.fraction & 0xffffffffu) * n;
    const std::uint64_t high = (a.fraction >> 32) * n + (low >> 32);
    return {a.whole * n + static_cast<std::int64_t>(high >> 32), high << 32 | (low & 0xffffffffu)};
}

// Each step squares the mantissa m in [1, 2): the square reaches 2 exactly
// when the next bit of log2 m is one, and is then halved. Cutting the square
// to 128 bits lowers log2 m by under 2^-126 at step k, which moves log2 x by
// under 2^-126 / 2^k; with the first cut, the bits read stay below log2 x by
// less than 2^-64 (the m left over) plus 2^-124.
FixedBits Log2Down(ConstLimbs x)
{
    const std::size_t length = BitLength(x);
    assert(length > 0 && "the logarithm of zero has no bits");
    FixedBits r{static_cast<std::int64_t>(length) - 1, 0};
    Wide m = TopBits(x, length);
    for (int bit = kFractionBits; bit-- > 0;) {
        const auto square = Square(m);
        const bool reachesTwo = (square[7] >> 31) != 0;
        // The square is m^2 / 2^254 in [1, 4): keep its top 128 bits when it
        // reaches 2 (halving it), else the 128 below its top one.
        for (std::size_t i = 0; i < m.size(); ++i) {
            m[i] = reachesTwo ? square[i + 4] : (square[i + 4] << 1 | square[i + 3] >> 31);
        }
        if (reachesTwo) {
            r.fraction |= std::uint64_t{1} << bit;
        }
    }
    return r;
}

std::optional<FixedBits> BitsUp(std::string_view decimal)
{
    constexpr std::int64_t kMaxWholeDigits = 12;  // 2^40 has 13 digits
    const auto read = ReadDecimal(decimal);
    if (!read) {
        return std::nullopt;
    }
    const std::string& digits = read->digits;
    const auto size = static_cast<std::int64_t>(digits.size());
    const std::int64_t wholeDigits = size + read->pointShift;
    if (digits.empty()) {
        return FixedBits{};
    }
    if (wholeDigits > kMaxWholeDigits + 1) {
        return std::nullopt;
    }
    FixedBits r;
    for (std::int64_t i = 0; i < wholeDigits; ++i) {
        r.whole = r.whole * 10 + (i < size ? digits[static_cast<std::size_t>(i)] - '0' : 0);
    }
    if (r.whole >= std::int64_t{1} << 40) {
        return std::nullopt;
    }
    // The digits after the point; below 10^-4096 one step stands for any of them.
    constexpr std::int64_t kMaxLeadingZeros = 4096;
    if (wholeDigits < -kMaxLeadingZeros) {
        return FixedBits::Step();
    }
    std::string fraction =
        wholeDigits >= 0 ? digits.substr(static_cast<std::size_t>(std::min(wholeDigits, size)))
                         : std::string(static_cast<std::size_t>(-wholeDigits), '0') + digits;
    for (int bit = kFractionBits; bit-- > 0;) {
        if (DoubleFraction(fraction) != 0) {
            r.fraction |= std::uint64_t{1} << bit;
        }
    }
    if (fraction.find_first_not_of('0') != std::string::npos) {
        r = r + FixedBits::Step();
    }
    return r;
}

}  // namespace tarvolin
