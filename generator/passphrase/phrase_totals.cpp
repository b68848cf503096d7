#include "generator/passphrase/phrase_totals.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <map>
#include <numeric>

#include "generator/engine/big_uint.h"
#include "generator/engine/cost_model.h"
#include "generator/engine/fixed_bits.h"
#include "generator/engine/rank_steps.h"

namespace tarvolin {

namespace {

// Limbs enough for a number below 2^bits, with one to spare.
std::size_t LimbsFor(FixedBits bits)
{
    return static_cast<std::size_t>(std::max<std::int64_t>(bits.whole, 0) / kLimbBits) + 2;
}

// log2 n, n above zero, as the bits that n^times takes.
FixedBits BitsOf(std::uint64_t n, std::uint32_t times)
{
    const std::uint32_t limbs[] = {static_cast<std::uint32_t>(n),
                                   static_cast<std::uint32_t>(n >> kLimbBits)};
    return Times(Log2Up(limbs), times);
}

// A set's share of the words: how many there are of each length from
// `shortest` on (the first and last entries above zero), and its separators.
struct Avoiding {
    std::vector<std::uint32_t> lengths;
    std::uint64_t shortest = 0;
    std::uint32_t separators = 0;
};

// The range [a, b] of coefficients of P^n summed, P's coefficients `p` in a
// window that starts at the power's lowest term; empty when it is empty.
struct Range {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool empty = true;
};

Range WindowOf(const Avoiding& s, std::uint32_t n, std::uint64_t separatorLength,
               const LengthWindow& window)
{
    const std::uint64_t degree = std::uint64_t{n} * (s.lengths.size() - 1);
    const std::uint64_t base = n * s.shortest + (n - 1) * separatorLength;
    if (window.max && *window.max < base) {
        return {};
    }
    const std::uint64_t a = window.min > base ? window.min - base : 0;
    const std::uint64_t b = window.max ? std::min(*window.max - base, degree) : degree;
    return a > b ? Range{} : Range{a, b, false};
}

// The coefficients to compute to sum `r` of P^n: from the low end, from the
// high one, or none where the window holds them all (P(1)^n).
std::uint64_t Steps(const Range& r, std::uint64_t degree)
{
    if (r.empty || (r.a == 0 && r.b == degree)) {
        return 0;
    }
    return std::min(r.b, degree - r.a) + 1;
}

// The sum of coefficients [a, b] of P^n, P's lowest coefficient p[0] above
// zero. J. C. P. Miller's recurrence, from Q' P = n P' Q for Q = P^n, gives
// each coefficient of Q from the d = deg P before it, with no table:
//   m p0 q[m] = sum over k = 1..min(d, m) of ((n + 1) k - m) p[k] q[m - k].
BigCount PowerWindowSum(std::vector<std::uint32_t> p, std::uint32_t n, Range r, std::size_t limbs)
{
    const std::size_t d = p.size() - 1;
    const std::uint64_t degree = std::uint64_t{n} * d;
    // From the high end, the same on P read backwards.
    if (degree - r.a < r.b) {
        std::reverse(p.begin(), p.end());
        r = {degree - r.b, degree - r.a, false};
    }
    const std::uint32_t p0 = p[0];
    // The last d + 1 coefficients, in a ring.
    std::vector<std::uint32_t> ring((d + 1) * limbs, 0);
    const auto q = [&](std::uint64_t m) {
        return Limbs(ring.data() + (m % (d + 1)) * limbs, limbs);
    };
    BigCount sum(limbs + 1, 0);
    BigCount plus(limbs + 2, 0);
    BigCount minus(limbs + 2, 0);
    BigCount product(limbs + 1, 0);
    q(0)[0] = 1;
    for (std::uint32_t i = 0; i < n; ++i) {
        MultiplyBy(q(0), p0);
    }
    for (std::uint64_t m = 0; m <= r.b; ++m) {
        if (m > 0) {
            std::fill(plus.begin(), plus.end(), 0);
            std::fill(minus.begin(), minus.end(), 0);
            for (std::size_t k = 1; k <= std::min<std::uint64_t>(d, m); ++k) {
                const std::int64_t f =
                    static_cast<std::int64_t>((n + 1) * k) - static_cast<std::int64_t>(m);
                if (f == 0 || p[k] == 0) {
                    continue;
                }
                const Limbs into = f > 0 ? Limbs(plus) : Limbs(minus);
                const std::uint64_t weight = static_cast<std::uint64_t>(std::abs(f)) * p[k];
                if (weight <= UINT32_MAX) {
                    AddMultiple(into, q(m - k), static_cast<std::uint32_t>(weight));
                } else {
                    SetMultiple(product, q(m - k), p[k]);
                    AddMultiple(into, product, static_cast<std::uint32_t>(std::abs(f)));
                }
            }
            Subtract(plus, minus);
            // One division where m p0 fits a limb, as it nearly always does.
            if (const std::uint64_t divisor = m * p0; divisor <= UINT32_MAX) {
                [[maybe_unused]] const std::uint32_t rest =
                    DivideBy(plus, static_cast<std::uint32_t>(divisor));
                assert(rest == 0 && "the recurrence divides exactly");
            } else {
                [[maybe_unused]] const std::uint32_t byM =
                    DivideBy(plus, static_cast<std::uint32_t>(m));
                [[maybe_unused]] const std::uint32_t byP0 = DivideBy(plus, p0);
                assert(byM == 0 && byP0 == 0 && "the recurrence divides exactly");
            }
            std::copy_n(plus.begin(), limbs, q(m).begin());
        }
        if (m >= r.a) {
            AddMultiple(sum, q(m), 1);
        }
    }
    return sum;
}

}  // namespace

std::vector<BigCount> AvoidingTotals(std::span<const TokenTally> words,
                                     std::span<const TokenTally> separators,
                                     std::uint32_t wordCount, std::size_t requirements,
                                     const LengthWindow& window, std::uint64_t maxOperations)
{
    assert(wordCount >= 1 && requirements < 32);
    const std::uint32_t sets = std::uint32_t{1} << requirements;
    std::uint32_t shortest = UINT32_MAX;
    std::uint32_t longest = 0;
    for (const TokenTally& w : words) {
        shortest = std::min(shortest, w.length);
        longest = std::max(longest, w.length);
    }
    const std::uint64_t separatorLength = separators.empty() ? 0 : separators[0].length;
    // The words by what they meet, as counts of each length.
    std::map<std::uint32_t, std::vector<std::uint32_t>> byMeets;
    for (const TokenTally& w : words) {
        auto& lengths = byMeets[w.meets];
        lengths.resize(longest - shortest + 1, 0);
        ++lengths[w.length - shortest];
    }
    std::map<std::uint32_t, std::uint32_t> separatorsByMeets;
    for (const TokenTally& s : separators) {
        assert(s.length == separatorLength && "every separator has one length");
        ++separatorsByMeets[s.meets];
    }

    std::vector<Avoiding> shares(sets);
    // The most limbs a coefficient takes, for the estimate.
    const std::uint64_t limbs = LimbsFor(BitsOf(words.size(), wordCount));
    std::uint64_t operations = 0;
    for (std::uint32_t set = 0; set < sets; ++set) {
        Avoiding& s = shares[set];
        s.lengths.assign(longest - shortest + 1, 0);
        for (const auto& [meets, lengths] : byMeets) {
            if ((meets & set) == 0) {
                std::transform(lengths.begin(), lengths.end(), s.lengths.begin(), s.lengths.begin(),
                               std::plus<>());
            }
        }
        for (const auto& [meets, count] : separatorsByMeets) {
            s.separators += (meets & set) == 0 ? count : 0;
        }
        const auto first = std::find_if(s.lengths.begin(), s.lengths.end(),
                                        [](std::uint32_t c) { return c != 0; });
        if (first == s.lengths.end() || (wordCount > 1 && s.separators == 0)) {
            s.lengths.clear();
            continue;
        }
        s.shortest = shortest + static_cast<std::uint64_t>(first - s.lengths.begin());
        s.lengths.erase(s.lengths.begin(), first);
        while (s.lengths.back() == 0) {
            s.lengths.pop_back();
        }
        const std::uint64_t d = s.lengths.size() - 1;
        const std::uint64_t steps =
            Steps(WindowOf(s, wordCount, separatorLength, window), std::uint64_t{wordCount} * d);
        operations = SaturatingAdd(operations, SaturatingMultiply(SaturatingMultiply(steps, d),
                                                                  SaturatingMultiply(2, limbs)));
    }
    if (operations > maxOperations) {
        return {};
    }

    std::vector<BigCount> totals(sets);
    for (std::uint32_t set = 0; set < sets; ++set) {
        const Avoiding& s = shares[set];
        BigCount& total = totals[set];
        const Range r =
            s.lengths.empty() ? Range{} : WindowOf(s, wordCount, separatorLength, window);
        if (r.empty) {
            total.assign(1, 0);
            continue;
        }
        const std::uint32_t perWord = std::accumulate(s.lengths.begin(), s.lengths.end(), 0u);
        const std::size_t limbs = LimbsFor(BitsOf(perWord, wordCount) +
                                           BitsOf(std::uint64_t{s.separators} + 1, wordCount - 1));
        const std::uint64_t degree = std::uint64_t{wordCount} * (s.lengths.size() - 1);
        if (Steps(r, degree) == 0) {
            total.assign(limbs, 0);
            total[0] = 1;
            for (std::uint32_t i = 0; i < wordCount; ++i) {
                MultiplyBy(total, perWord);
            }
        } else {
            total = PowerWindowSum(s.lengths, wordCount, r, limbs);
            total.resize(std::max(total.size(), limbs), 0);
        }
        for (std::uint32_t i = 1; i < wordCount; ++i) {
            MultiplyBy(total, s.separators);
        }
        Trim(total);
    }
    return totals;
}

BigCount Meeting(const std::vector<BigCount>& avoiding, std::uint32_t tracked)
{
    std::size_t limbs = 1;
    for (const BigCount& n : avoiding) {
        limbs = std::max(limbs, n.size());
    }
    BigCount plus(limbs + 1, 0);
    BigCount minus(limbs + 1, 0);
    AlternatingSum(tracked, plus, minus,
                   [&](std::uint32_t set, Limbs into) { AddMultiple(into, avoiding[set], 1); });
    Trim(plus);
    return plus;
}

}  // namespace tarvolin
