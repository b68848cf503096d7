// The totals without tables against counts made another way: every sequence
// enumerated on small tokens, for every window of lengths, and for a large
// number of tokens the power of the length polynomial multiplied out.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/passphrase/phrase_totals.h"

namespace tarvolin {
namespace {

std::uint64_t ToU64(const BigCount& n)
{
    std::uint64_t v = 0;
    for (std::size_t i = n.size(); i-- > 0;) {
        EXPECT_TRUE(i < 2 || n[i] == 0) << "beyond 64 bits";
        v = i < 2 ? v << 32 | n[i] : v;
    }
    return v;
}

// How many sequences have each length and each union of what they meet.
std::map<std::pair<std::uint64_t, std::uint32_t>, std::uint64_t> Enumerate(
    const std::vector<TokenTally>& words, const std::vector<TokenTally>& separators,
    std::uint32_t n)
{
    std::map<std::pair<std::uint64_t, std::uint32_t>, std::uint64_t> partial{{{0, 0}, 1}};
    for (std::uint32_t i = 0; i < n; ++i) {
        std::map<std::pair<std::uint64_t, std::uint32_t>, std::uint64_t> next;
        for (const auto& [state, count] : partial) {
            const std::vector<TokenTally> none{{0, 0}};
            for (const TokenTally& s : i == 0 ? none : separators) {
                for (const TokenTally& w : words) {
                    next[{state.first + s.length + w.length, state.second | s.meets | w.meets}] +=
                        count;
                }
            }
        }
        partial = std::move(next);
    }
    return partial;
}

struct Tokens {
    std::vector<TokenTally> words;
    std::vector<TokenTally> separators;
    std::size_t requirements;
};

// Lengths with a hole and a repeat, words that meet one requirement, both or
// none; separators that meet some; joined words; one word alone.
const Tokens kTokens[] = {
    {{{1, 0}, {2, 1}, {2, 0}, {4, 2}, {5, 3}}, {{1, 0}, {1, 1}, {1, 2}}, 2},
    {{{2, 0}, {2, 4}, {6, 1}}, {{1, 2}, {1, 0}}, 3},
    {{{3, 1}, {1, 0}, {2, 0}}, {{0, 0}}, 1},
    {{{2, 1}, {3, 2}}, {{1, 0}}, 2},
};

TEST(PhraseTotals, EveryWindowAndSetAgainstEverySequence)
{
    for (const Tokens& t : kTokens) {
        for (std::uint32_t n = 1; n <= 4; ++n) {
            const auto sequences = Enumerate(t.words, t.separators, n);
            const std::uint64_t longest = sequences.rbegin()->first.first;
            for (std::uint64_t min = 0; min <= longest + 1; ++min) {
                for (std::uint64_t max = min == 0 ? 0 : min - 1; max <= longest + 2; ++max) {
                    // The last `max` stands for none.
                    LengthWindow window{
                        min, max <= longest + 1 ? std::optional<std::uint64_t>(max) : std::nullopt};
                    const std::vector<BigCount> totals = AvoidingTotals(
                        t.words, t.separators, n, t.requirements, window, 1'000'000'000);
                    ASSERT_EQ(totals.size(), std::size_t{1} << t.requirements);
                    for (std::uint32_t set = 0; set < totals.size(); ++set) {
                        std::uint64_t expected = 0;
                        for (const auto& [state, count] : sequences) {
                            const bool inside =
                                state.first >= min && (!window.max || state.first <= max);
                            expected += inside && (state.second & set) == 0 ? count : 0;
                        }
                        ASSERT_EQ(ToU64(totals[set]), expected)
                            << n << " words, window " << min << ".." << max << ", set " << set;
                    }
                }
            }
        }
    }
}

// A million words of one character and one of 80: the recurrence's weights
// pass 32 bits. Against the polynomial multiplied out 64 times.
TEST(PhraseTotals, LargeWeightsAgainstThePowerMultipliedOut)
{
    constexpr std::uint32_t kShort = 1 << 20;
    constexpr std::uint32_t kWords = 64;
    std::vector<TokenTally> words(kShort, {1, 0});
    words.push_back({80, 0});
    const std::vector<TokenTally> separators{{1, 0}};
    // The coefficients of (kShort + x^79)^64, as sums of limbs.
    constexpr std::size_t kLimbs = 44;
    std::vector<BigCount> power(1, BigCount(kLimbs, 0));
    power[0][0] = 1;
    for (std::uint32_t i = 0; i < kWords; ++i) {
        std::vector<BigCount> next(power.size() + 79, BigCount(kLimbs, 0));
        for (std::size_t m = 0; m < power.size(); ++m) {
            AddMultiple(next[m], power[m], kShort);
            AddMultiple(next[m + 79], power[m], 1);
        }
        power = std::move(next);
    }
    // Lengths from 64 + 63 on; windows from either end and across the middle.
    const std::uint64_t base = kWords + kWords - 1;
    for (const auto& [a, b] :
         {std::pair<std::size_t, std::size_t>{0, 100}, {2000, 5056}, {79, 79 * 3}, {2500, 2600}}) {
        BigCount expected(kLimbs + 1, 0);
        for (std::size_t m = a; m <= b; ++m) {
            AddMultiple(expected, power[m], 1);
        }
        const std::vector<BigCount> totals =
            AvoidingTotals(words, separators, kWords, 0, {base + a, base + b}, 1'000'000'000'000);
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_EQ(Compare(totals[0], expected), 0) << a << ".." << b;
    }
}

TEST(PhraseTotals, RefusesBeyondItsBudget)
{
    const std::vector<TokenTally> words{{1, 0}, {9, 1}};
    const std::vector<TokenTally> separators{{1, 0}};
    EXPECT_TRUE(AvoidingTotals(words, separators, 64, 1, {300, 400}, 10).empty());
    EXPECT_FALSE(AvoidingTotals(words, separators, 64, 1, {300, 400}, 1'000'000'000).empty());
}

}  // namespace
}  // namespace tarvolin
