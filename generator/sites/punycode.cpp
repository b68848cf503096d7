#include "generator/sites/punycode.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvolin {

namespace {

// The parameters RFC 3492 fixes for host names.
constexpr std::uint32_t kBase = 36;
constexpr std::uint32_t kTMin = 1;
constexpr std::uint32_t kTMax = 26;
constexpr std::uint32_t kSkew = 38;
constexpr std::uint32_t kDamp = 700;
constexpr std::uint32_t kInitialBias = 72;
constexpr std::uint32_t kInitialN = 0x80;
constexpr std::uint64_t kMaxDelta = std::numeric_limits<std::uint32_t>::max();

char Digit(std::uint32_t d)
{
    return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26));
}

// The bias after a delta: scaled down so that the next deltas, which grow
// with the code points already placed, keep short digits.
std::uint32_t Adapt(std::uint64_t delta, std::uint64_t points, bool first)
{
    delta = first ? delta / kDamp : delta / 2;
    delta += delta / points;
    std::uint32_t k = 0;
    while (delta > (kBase - kTMin) * kTMax / 2) {
        delta /= kBase - kTMin;
        k += kBase;
    }
    return static_cast<std::uint32_t>(k + (kBase - kTMin + 1) * delta / (delta + kSkew));
}

// One delta as a variable-length integer, least significant digit first,
// each digit's threshold set by the bias.
void AppendDelta(std::uint64_t q, std::uint32_t bias, std::string& out)
{
    for (std::uint32_t k = kBase;; k += kBase) {
        const std::uint32_t t = k <= bias ? kTMin : k >= bias + kTMax ? kTMax : k - bias;
        if (q < t) {
            break;
        }
        out += Digit(static_cast<std::uint32_t>(t + (q - t) % (kBase - t)));
        q = (q - t) / (kBase - t);
    }
    out += Digit(static_cast<std::uint32_t>(q));
}

}  // namespace

std::optional<std::string> EncodePunycode(std::u32string_view label)
{
    std::string out;
    for (const char32_t c : label) {
        if (c < kInitialN) {
            out += static_cast<char>(c);
        }
    }
    const std::uint64_t basic = out.size();
    if (basic > 0) {
        out += '-';
    }
    std::uint64_t placed = basic;
    std::uint64_t n = kInitialN;
    std::uint64_t delta = 0;
    std::uint32_t bias = kInitialBias;
    while (placed < label.size()) {
        // The smallest code point not yet placed.
        std::uint64_t m = std::numeric_limits<std::uint64_t>::max();
        for (const char32_t c : label) {
            if (c >= n) {
                m = std::min<std::uint64_t>(m, c);
            }
        }
        delta += (m - n) * (placed + 1);
        if (delta > kMaxDelta) {
            return std::nullopt;
        }
        n = m;
        for (const char32_t c : label) {
            if (c < n && ++delta > kMaxDelta) {
                return std::nullopt;
            }
            if (c == n) {
                AppendDelta(delta, bias, out);
                bias = Adapt(delta, placed + 1, placed == basic);
                delta = 0;
                ++placed;
            }
        }
        ++delta;
        ++n;
    }
    return out;
}

}  // namespace tarvolin
