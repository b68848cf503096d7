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

#include "generator/policy_check.h"
#include "generator/policy_sampler.h"
#include "generator/policy_tables.h"
#include "generator/string_sampler.h"
#include "generator/uniform_draws.h"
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

TEST(UniformDraws, SpendLittleMoreThanTheEntropy)
{
    for (const std::uint32_t m : {2u, 26u, 52u, 92u}) {
        std::uint64_t bytes = 0;
        test::SeededSource source(m);
        const auto nextByte = [&] {
            ++bytes;
            return source.NextByte();
        };
        UniformDraws<64, 32> draws;
        constexpr int kDraws = 100000;
        for (int i = 0; i < kDraws; ++i) {
            ASSERT_TRUE(draws.Draw(m, nextByte).has_value());
        }
        const double entropyBytes = kDraws * std::log2(m) / 8;
        EXPECT_LT(bytes, entropyBytes * 1.001 + 8) << "m " << m;
    }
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
            test::ExpectExactShares(engine, law.weight, law.total);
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
