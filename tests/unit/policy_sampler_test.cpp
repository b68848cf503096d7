// The policy sampler: exact distributions, by running a small instance of
// the same code on every possible input, and the production sampler's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generator/policy/policy_check.h"
#include "generator/policy/policy_sampler.h"
#include "generator/policy/policy_tables.h"
#include "generator/engine/string_sampler.h"
#include "generator/random/uniform_draws.h"
#include "tests/unit/every_input.h"
#include "tests/unit/policy_reference.h"

namespace tarvolin {
namespace {

using test::AllBut;
using test::MakePolicy;

using test::ForEveryInput;

TEST(UniformDraws, EveryPairOfResultsIsEquallyLikely)
{
    for (const std::uint32_t m : {1u, 2u, 3u, 7u, 92u, 200u, 256u}) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> count;
        std::uint64_t finished = 0;
        ForEveryInput(2, [&](auto& nextByte) {
            UniformDraws<16, 8> draws;
            const auto a = draws.Draw(m, nextByte);
            const auto b = a ? draws.Draw(m, nextByte) : std::nullopt;
            if (b) {
                ASSERT_LT(*a, m);
                ASSERT_LT(*b, m);
                ++count[{*a, *b}];
                ++finished;
            }
        });
        ASSERT_EQ(count.size(), std::size_t{m} * m) << "m " << m;
        for (const auto& [pair, n] : count) {
            EXPECT_EQ(n, count.begin()->second)
                << "m " << m << ": " << pair.first << ", " << pair.second;
        }
        // Most inputs suffice, so the equal counts cover most of the mass.
        EXPECT_GT(finished, 65536u / 2) << "m " << m;
    }
}

// The reciprocal's quotient and remainder against the hardware's, for every
// number of 16 bits and divisors around every power of two; and at 64 bits
// for numbers and divisors at the edges of their halves.
TEST(Reciprocal, DividesEveryNumberOfItsWidth)
{
    std::vector<std::uint64_t> divisors;
    for (std::uint64_t d = 1; d <= 300; ++d) {
        divisors.push_back(d);
    }
    for (int k = 9; k <= 16; ++k) {
        for (const std::uint64_t d : {(1u << k) - 3, (1u << k) - 1, 1u << k, (1u << k) + 1}) {
            if (d <= 0xFFFF) {
                divisors.push_back(d);
            }
        }
    }
    for (const std::uint64_t d : divisors) {
        const Reciprocal<16> r(d);
        for (std::uint64_t x = 0; x <= 0xFFFF; ++x) {
            const auto [q, rest] = r.Divide(x);
            if (q != x / d || rest != x % d) {
                FAIL() << x << " / " << d << ": " << q << " rest " << rest;
            }
        }
    }
    const std::uint64_t edges[] = {0,
                                   1,
                                   2,
                                   3,
                                   0x7FFFFFFF,
                                   0x80000000,
                                   0xFFFFFFFF,
                                   0x100000000,
                                   0x100000001,
                                   0x5C5C5C5C5C,
                                   UINT64_MAX / 92,
                                   UINT64_MAX / 3,
                                   UINT64_MAX - 1,
                                   UINT64_MAX};
    for (const std::uint64_t d : edges) {
        if (d == 0) {
            continue;
        }
        const Reciprocal<64> r(d);
        for (const std::uint64_t x : edges) {
            for (const std::uint64_t y :
                 {x, x ^ 0xFFFFFFFF, x ^ (std::uint64_t{0xFFFFFFFF} << 32)}) {
                const auto [q, rest] = r.Divide(y);
                EXPECT_EQ(q, y / d) << y << " / " << d;
                EXPECT_EQ(rest, y % d) << y << " / " << d;
            }
        }
    }
}

// The high half of a product from halves, with every carry: at 16 bits
// against the product itself, at 64 bits against a long multiplication in
// 16-bit digits.
std::uint64_t MulHighByDigits(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t acc[8] = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            acc[i + j] += (a >> (16 * i) & 0xFFFF) * (b >> (16 * j) & 0xFFFF);
        }
    }
    for (int k = 0; k < 7; ++k) {
        acc[k + 1] += acc[k] >> 16;
        acc[k] &= 0xFFFF;
    }
    return acc[4] | acc[5] << 16 | acc[6] << 32 | acc[7] << 48;
}

TEST(Reciprocal, HighHalfOfAProductCarriesEverything)
{
    // Every a against the b whose halves carry most and least.
    std::vector<std::uint64_t> bs;
    for (const std::uint64_t high : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
        for (const std::uint64_t low : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
            bs.push_back(high << 8 | low);
        }
    }
    for (std::uint64_t a = 0; a <= 0xFFFF; ++a) {
        for (const std::uint64_t b : bs) {
            if (MulHighByHalves<16>(a, b) != (a * b) >> 16) {
                FAIL() << a << " * " << b;
            }
        }
    }
    const std::uint64_t halves[] = {0, 1, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    for (const std::uint64_t a1 : halves) {
        for (const std::uint64_t a0 : halves) {
            for (const std::uint64_t b1 : halves) {
                for (const std::uint64_t b0 : halves) {
                    const std::uint64_t a = a1 << 32 | a0, b = b1 << 32 | b0;
                    EXPECT_EQ(MulHighByHalves<64>(a, b), MulHighByDigits(a, b)) << a << " * " << b;
                    EXPECT_EQ(MulHigh<64>(a, b), MulHighByDigits(a, b)) << a << " * " << b;
                }
            }
        }
    }
}

// Digits from two slots, drawn in the interleaved order of attempts (one of
// the first table, then several of the later), so that batches are split
// across calls and both slots' leftovers carry: over every input, every
// sequence of results is equally likely. Two bytes hold a batch of each.
TEST(UniformDraws, EverySequenceOfDigitsIsEquallyLikely)
{
    const std::pair<std::uint32_t, std::uint32_t> radices[] = {{2, 3}, {3, 2},  {1, 3}, {5, 2},
                                                               {3, 3}, {11, 2}, {92, 1}};
    for (const auto& [m0, m1] : radices) {
        std::map<std::vector<std::uint32_t>, std::uint64_t> count;
        std::uint64_t finished = 0;
        ForEveryInput(2, [&](auto& nextByte) {
            UniformDraws<16, 8> draws;
            draws.UseDigits(0, m0);
            draws.UseDigits(1, m1);
            std::vector<std::uint32_t> seen;
            const auto put = [&seen](std::uint32_t digit) { seen.push_back(digit); };
            for (const std::uint32_t later : {3u, 2u}) {
                if (!draws.DrawDigits(0, 1, put, nextByte) ||
                    !draws.DrawDigits(1, later, put, nextByte)) {
                    return;
                }
            }
            for (std::size_t i = 0; i < seen.size(); ++i) {
                ASSERT_LT(seen[i], i == 0 || i == 4 ? m0 : m1);
            }
            ++count[seen];
            ++finished;
        });
        const std::uint64_t outcomes = std::uint64_t{m0} * m0 * m1 * m1 * m1 * m1 * m1;
        ASSERT_EQ(count.size(), outcomes) << m0 << ", " << m1;
        for (const auto& [seen, n] : count) {
            EXPECT_EQ(n, count.begin()->second) << m0 << ", " << m1;
        }
        EXPECT_GT(finished, 65536u / 4) << m0 << ", " << m1;
    }
}

// A failed source empties every slot: the digits drawn after it are those of
// fresh draws, none left over from before.
TEST(UniformDraws, AFailureDropsTheDigitsHeld)
{
    std::vector<std::uint32_t> after, fresh;
    const std::vector<std::uint8_t> script = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const auto reader = [&script](std::size_t& at, std::size_t end) {
        return [&script, &at, end]() -> std::optional<std::uint8_t> {
            return at < end ? std::optional<std::uint8_t>(script[at++]) : std::nullopt;
        };
    };
    UniformDraws<64, 32> draws, clean;
    draws.UseDigits(0, 3);
    draws.UseDigits(1, 3);
    clean.UseDigits(1, 3);
    std::size_t at = 0;
    auto firstWord = reader(at, 4);
    const auto ignore = [](std::uint32_t) {};
    // Twenty base-3 digits are drawn at once: slot 1 keeps nineteen, and
    // slot 0 then fails for want of bytes.
    ASSERT_TRUE(draws.DrawDigits(1, 1, ignore, firstWord));
    EXPECT_FALSE(draws.DrawDigits(0, 1, ignore, firstWord));
    std::size_t from = 4, cleanFrom = 4;
    auto rest = reader(from, 8);
    auto cleanRest = reader(cleanFrom, 8);
    const auto into = [](std::vector<std::uint32_t>& v) {
        return [&v](std::uint32_t d) { v.push_back(d); };
    };
    ASSERT_TRUE(draws.DrawDigits(1, 5, into(after), rest));
    ASSERT_TRUE(clean.DrawDigits(1, 5, into(fresh), cleanRest));
    EXPECT_EQ(after, fresh);
}

// The production widths: 32-bit refills, read most significant byte first;
// a value in the sliver above the last multiple of m is kept, not dropped.
TEST(UniformDraws, KeepsTheSliverOfAWideWord)
{
    const std::vector<std::uint8_t> script = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00};
    std::size_t at = 0;
    const auto nextByte = [&]() -> std::optional<std::uint8_t> {
        if (at == script.size()) {
            return std::nullopt;
        }
        return script[at++];
    };
    UniformDraws<64, 32> draws;
    // 2^32 - 1 is 11 above 46684427 * 92; the 11 stays, topped up by the
    // next word to 11 * 2^32 + 256. Dropping it would give 256 % 92 instead.
    const std::uint64_t kept = (std::uint64_t{11} << 32) + 256;
    EXPECT_EQ(draws.Draw(92, nextByte), kept % 92);
    EXPECT_EQ(at, script.size());
}

// Both ways of drawing: one number at a time, and table entries as digits.
TEST(UniformDraws, SpendLittleMoreThanTheEntropy)
{
    for (const bool digits : {false, true}) {
        for (const std::uint32_t m : {2u, 26u, 52u, 92u}) {
            std::uint64_t bytes = 0;
            test::SeededSource source(m);
            const auto nextByte = [&] {
                ++bytes;
                return source.NextByte();
            };
            UniformDraws<64, 32> draws;
            constexpr std::uint32_t kDraws = 100000;
            if (digits) {
                draws.UseDigits(1, m);
                ASSERT_TRUE(draws.DrawDigits(
                    1, kDraws, [](std::uint32_t) {}, nextByte));
            } else {
                for (std::uint32_t i = 0; i < kDraws; ++i) {
                    ASSERT_TRUE(draws.Draw(m, nextByte).has_value());
                }
            }
            const double entropyBytes = kDraws * std::log2(m) / 8;
            EXPECT_LT(bytes, entropyBytes * 1.001 + 8) << "m " << m << ", digits " << digits;
        }
    }
}

// Draws from [0, 6), each read as one of three characters listed twice, with
// the copy taken back: over every input the characters are uniform, and the
// bits taken back are spent, as more inputs give six of them than when the
// copies are dropped. Taking back a k that is always 2 reads the same bytes
// whatever the characters, so finishing says nothing about them.
TEST(UniformDraws, AnIndexTakenBackIsSpentAndChangesNoLaw)
{
    std::map<bool, std::map<std::vector<std::uint32_t>, std::uint64_t>> count;
    std::map<bool, std::uint64_t> finished;
    for (const bool keep : {false, true}) {
        ForEveryInput(2, [&](auto& nextByte) {
            UniformDraws<16, 8> draws;
            std::vector<std::uint32_t> seen;
            for (int i = 0; i < 6; ++i) {
                const auto entry = draws.Draw(6, nextByte);
                if (!entry) {
                    return;
                }
                if (keep) {
                    draws.Keep(2, *entry % 2);
                }
                seen.push_back(*entry / 2);
            }
            ++count[keep][seen];
            ++finished[keep];
        });
    }
    ASSERT_EQ(count[true].size(), 729u);
    for (const auto& [seen, n] : count[true]) {
        EXPECT_EQ(n, count[true].begin()->second);
    }
    EXPECT_GT(finished[true], 65536u / 2);
    EXPECT_GT(finished[true], 2 * finished[false]);
}

// A table of the classic lower case, each letter listed twice beside the
// digits: taking back which copy each entry was, the draws read little more
// than the entropy of the characters, not log2 of the table's size.
TEST(UniformDraws, TakingBackCopiesSpendsTheEntropyOfTheCharacters)
{
    std::vector<std::uint32_t> of;
    for (int i = 0; i < 62; ++i) {
        of.push_back(i < 52 ? 2 : 1);  // entries 2j and 2j + 1 the same letter
    }
    const double entropyBits = 52.0 / 62 * std::log2(31.0) + 10.0 / 62 * std::log2(62.0);
    std::uint64_t bytes = 0;
    test::SeededSource source(5);
    const auto nextByte = [&] {
        ++bytes;
        return source.NextByte();
    };
    UniformDraws<64, 32> draws;
    draws.UseDigits(1, 62);
    constexpr std::uint32_t kDraws = 100000;
    ASSERT_TRUE(draws.DrawDigits(
        1, kDraws, [&](std::uint32_t e) { draws.Keep(of[e], of[e] == 2 ? e % 2 : 0); }, nextByte));
    EXPECT_LT(bytes, kDraws * entropyBits / 8 * 1.002 + 8);
}

// Small policies whose attempts take few bits, so two bytes of input finish
// most runs, including rejected attempts and case folding.
const test::ReferencePolicy kSmallPolicies[] = {
    {3, CASE_BOTH, SYMBOLS_REQUIRED, AllBut("Aa0!"), "D"},
    {2, CASE_UPPER_ONLY, SYMBOLS_NONE, AllBut("ABa01"), ""},
    {4, CASE_BOTH, SYMBOLS_NONE, AllBut("AbZ5"), "UL"},
    {3, CASE_LOWER_ONLY, SYMBOLS_REQUIRED, AllBut("Qq7?"), "D"},
    {3, CASE_BOTH, SYMBOLS_ONLY, AllBut("!?"), "S"},
    {1, CASE_BOTH, SYMBOLS_NONE, AllBut("xyzXYZ"), "U"},
    {4, CASE_UPPER_ONLY, SYMBOLS_REQUIRED, AllBut("Ab0!"), "DSS"},
    {3, CASE_BOTH, SYMBOLS_NONE, AllBut("aB12"), "DD"},
};

// Every method of the engine, on the policy's request, against the policy's
// law written out from its definition.
TEST(PolicySampler, GivesEveryPasswordItsExactProbability)
{
    for (const test::ReferencePolicy& r : kSmallPolicies) {
        const PasswordPolicy policy = MakePolicy(r);
        ASSERT_EQ(CheckPolicy(policy).problem, Problem::None);
        const test::ReferenceLaw law = test::Enumerate(r);
        for (const SamplingMethod method : {SamplingMethod::Attempts, SamplingMethod::Counts}) {
            SCOPED_TRACE(testing::Message() << "length " << r.length << ", modes " << r.caseMode
                                            << "/" << r.symbolMode << ", required " << r.requiredSet
                                            << ", method " << static_cast<int>(method));
            StringEngine engine(PolicyRequest(policy), method);
            test::ExpectExactShares(engine, law.weight, law.total,
                                    test::ListsACharacterTwice(PolicyRequest(policy)));
        }
    }
}

TEST(PolicySampler, AFailingSourceMidPasswordGivesNone)
{
    // Far more than one block of bytes is needed; the second refill fails.
    const PasswordPolicy policy{{65535, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {}};
    test::SeededSource source(3, 1);
    PolicySampler sampler(policy, source);
    std::string password = "stale";
    EXPECT_EQ(sampler.Generate(password), Problem::RandomSourceFailed);
    EXPECT_EQ(password, "");
    EXPECT_EQ(source.fills(), 2);
}

TEST(PolicySampler, FollowsThePolicyAndUsesEveryAllowedCharacter)
{
    const test::ReferencePolicy policies[] = {
        {12, CASE_BOTH, SYMBOLS_REQUIRED, "0O1Il|", "ULD"},
        {4, CASE_UPPER_ONLY, SYMBOLS_REQUIRED, "ABCDEF!#", "D"},
        {6, CASE_LOWER_ONLY, SYMBOLS_NONE, "aeiou", "D"},
        {5, CASE_BOTH, SYMBOLS_ONLY, "~", ""},
    };
    SystemRandomSource source;
    for (const test::ReferencePolicy& r : policies) {
        SCOPED_TRACE(testing::Message() << "length " << r.length << ", modes " << r.caseMode << "/"
                                        << r.symbolMode << ", required " << r.requiredSet);
        const PasswordPolicy policy = MakePolicy(r);
        ASSERT_EQ(CheckPolicy(policy).problem, Problem::None);
        PolicySampler sampler(policy, source);
        std::set<char> first, later;
        std::string password;
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(sampler.Generate(password), Problem::None);
            ASSERT_EQ(password.size(), r.length);
            std::set<char> classes;
            for (std::size_t k = 0; k < password.size(); ++k) {
                (k == 0 ? first : later).insert(password[k]);
                classes.insert(test::ClassLetter(static_cast<unsigned char>(password[k])));
            }
            for (const char c : r.requiredSet + (r.symbolMode == 1 ? "S" : "")) {
                ASSERT_TRUE(classes.count(c)) << "no class " << c << " in " << password;
            }
        }
        std::set<char> allowedFirst, allowedLater;
        for (const auto& [c, w] : test::PositionWeights(r, true)) {
            allowedFirst.insert(c);
        }
        for (const auto& [c, w] : test::PositionWeights(r, false)) {
            allowedLater.insert(c);
        }
        EXPECT_EQ(first, allowedFirst);
        EXPECT_EQ(later, allowedLater);
    }
}

TEST(PolicySampler, LongPasswordsAndSeededRunsRepeat)
{
    const PasswordPolicy policy = MakePolicy({65535, CASE_BOTH, SYMBOLS_NONE, "aeiou", "UD"});
    LcgRandomSource a(99), b(99);
    PolicySampler fromA(policy, a), fromB(policy, b);
    std::string pa, pb;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(fromA.Generate(pa), Problem::None);
        ASSERT_EQ(fromB.Generate(pb), Problem::None);
        EXPECT_EQ(pa.size(), 65535u);
        EXPECT_EQ(pa, pb);
        EXPECT_EQ(pa.find_first_of("aeiou"), std::string::npos);
    }
}

}  // namespace
}  // namespace tarvolin
