#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "generator/policy/alphabet.h"
#include "generator/policy/strength.h"
#include "tests/unit/policy_reference.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

using test::AllBut;
using test::MakePolicy;

using test::IsAsciiLetter;
using test::IsNonAlnum;

// The law of one character: each outcome with its probability.
using Law = std::vector<std::pair<unsigned char, double>>;

template <typename Keep>
Law LawFromBytes(std::int32_t caseMode, Keep keep)
{
    // Every byte value is equally likely; the draw keeps the candidates, maps
    // their case and then keeps what the step in question accepts.
    std::vector<double> weight(256, 0.0);
    for (int b = 0; b < 256; ++b) {
        if (IsCandidate(static_cast<char>(b))) {
            const unsigned char c = test::Shape(static_cast<unsigned char>(b), caseMode);
            if (keep(c)) {
                weight[c] += 1;
            }
        }
    }
    double total = 0;
    for (const double w : weight) {
        total += w;
    }
    Law law;
    for (int c = 0; c < 256; ++c) {
        if (weight[c] > 0) {
            law.emplace_back(static_cast<unsigned char>(c), weight[c] / total);
        }
    }
    return law;
}

// Compensated (Neumaier) summation: the enumeration adds up tens of millions
// of terms, and plain addition would lose more than the comparison allows.
// In long double: the i686 build evaluates double arithmetic in the x87's
// extended precision, which breaks the compensation of a double sum, while
// long double is the x87 format itself on both Windows builds and natively.
class Sum {
public:
    void Add(double value)
    {
        const long double x = value;
        const long double t = sum_ + x;
        compensation_ += fabsl(sum_) >= fabsl(x) ? (sum_ - t) + x : (x - t) + sum_;
        sum_ = t;
    }
    double Value() const { return static_cast<double>(sum_ + compensation_); }

private:
    long double sum_ = 0;
    long double compensation_ = 0;
};

// The exact distribution of the literal steps, by visiting every attempt a
// setting can build: the attempt's probability is the product of its
// characters' laws, and the accepted attempts, renormalised, are the
// passwords.
class Enumeration {
public:
    explicit Enumeration(const PasswordSettings& s) : settings_(s)
    {
        const auto any = [](unsigned char) { return true; };
        if (s.symbolMode == SYMBOLS_ONLY) {
            const Law symbol = LawFromBytes(CASE_BOTH, IsNonAlnum);
            positions_.assign(s.length, symbol);
        } else {
            positions_.assign(s.length, LawFromBytes(s.caseMode, any));
            positions_[0] = LawFromBytes(s.caseMode, IsAsciiLetter);
        }
        Visit(0, 1.0, false);
    }

    double Shannon() const
    {
        return std::log2(accepted_.Value()) - sumPLog2P_.Value() / accepted_.Value();
    }
    double MinEntropy() const { return -std::log2(likeliest_ / accepted_.Value()); }

private:
    void Visit(std::size_t k, double p, bool hasSymbol)
    {
        if (k == positions_.size()) {
            const bool accepted = settings_.symbolMode == SYMBOLS_NONE       ? !hasSymbol
                                  : settings_.symbolMode == SYMBOLS_REQUIRED ? hasSymbol
                                                                             : true;
            if (accepted) {
                accepted_.Add(p);
                sumPLog2P_.Add(p * std::log2(p));
                likeliest_ = std::max(likeliest_, p);
            }
            return;
        }
        for (const auto& [c, q] : positions_[k]) {
            Visit(k + 1, p * q, hasSymbol || IsNonAlnum(c));
        }
    }

    PasswordSettings settings_;
    std::vector<Law> positions_;
    Sum accepted_;
    Sum sumPLog2P_;
    double likeliest_ = 0;
};

struct Combination {
    std::int32_t caseMode;
    std::int32_t symbolMode;
    std::uint32_t longest;  // enumerated lengths: up to this
};

// Longer attempts only where the enumeration stays small enough to be quick.
const Combination kCombinations[] = {
    {CASE_UPPER_ONLY, SYMBOLS_NONE, 4},     {CASE_UPPER_ONLY, SYMBOLS_REQUIRED, 4},
    {CASE_UPPER_ONLY, SYMBOLS_ONLY, 4},     {CASE_LOWER_ONLY, SYMBOLS_NONE, 4},
    {CASE_LOWER_ONLY, SYMBOLS_REQUIRED, 4}, {CASE_LOWER_ONLY, SYMBOLS_ONLY, 4},
    {CASE_BOTH, SYMBOLS_NONE, 4},           {CASE_BOTH, SYMBOLS_REQUIRED, 3},
    {CASE_BOTH, SYMBOLS_ONLY, 4},
};

TEST(Strength, EqualsTheEnumeratedDistribution)
{
    for (const Combination& m : kCombinations) {
        for (std::uint32_t length = 1; length <= m.longest; ++length) {
            const PasswordSettings s{length, m.caseMode, m.symbolMode};
            if (m.symbolMode == SYMBOLS_REQUIRED && length == 1) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << "length " << length << ", modes " << m.caseMode << "/" << m.symbolMode);
            const auto strength = ComputeStrength(s);
            ASSERT_TRUE(strength.has_value());
            const Enumeration exact(s);
            EXPECT_NEAR(strength->shannonBits, exact.Shannon(), 1e-9);
            EXPECT_NEAR(strength->minEntropyBits, exact.MinEntropy(), 1e-9);
        }
    }
}

TEST(Strength, TheDefaultsGiveTheKnownFigure)
{
    const auto strength = ComputeStrength(PasswordSettings{});
    ASSERT_TRUE(strength.has_value());
    EXPECT_NEAR(strength->shannonBits, 47.38, 0.005);
    EXPECT_NEAR(strength->minEntropyBits, 47.38, 0.005);
}

TEST(Strength, LongLengthsGiveFiniteGrowingValues)
{
    for (const Combination& m : kCombinations) {
        SCOPED_TRACE(testing::Message() << "modes " << m.caseMode << "/" << m.symbolMode);
        double previous = 0;
        for (const std::uint32_t length : {255u, 4096u, 65534u, 65535u}) {
            const auto strength = ComputeStrength({length, m.caseMode, m.symbolMode});
            ASSERT_TRUE(strength.has_value()) << "length " << length;
            EXPECT_TRUE(std::isfinite(strength->shannonBits)) << "length " << length;
            EXPECT_TRUE(std::isfinite(strength->minEntropyBits)) << "length " << length;
            EXPECT_GT(strength->shannonBits, previous) << "length " << length;
            EXPECT_LE(strength->minEntropyBits, strength->shannonBits + 1e-6)
                << "length " << length;
            // No password distribution over 92 characters can hold more.
            EXPECT_LE(strength->shannonBits, length * std::log2(92.0)) << "length " << length;
            previous = strength->shannonBits;
        }
    }
}

TEST(Strength, NothingForRefusedSettings)
{
    const PasswordSettings refused[] = {
        {0, CASE_BOTH, SYMBOLS_NONE},
        {65536, CASE_BOTH, SYMBOLS_NONE},
        {1, CASE_BOTH, SYMBOLS_REQUIRED},
        {8, 3, SYMBOLS_NONE},
        {8, CASE_BOTH, -1},
    };
    for (const PasswordSettings& s : refused) {
        EXPECT_FALSE(ComputeStrength(s).has_value())
            << "length " << s.length << ", modes " << s.caseMode << "/" << s.symbolMode;
    }
}

// Heavy exclusions keep every password of lengths 1 to 4 enumerable; the
// kept characters give each class a different weight, and case folding
// doubles some.
TEST(PolicyStrength, EqualsTheEnumeratedDistribution)
{
    // The whole alphabet, or nearly, only at short lengths.
    struct Kept {
        std::string excluded;
        std::uint32_t longest;
    };
    const Kept kept[] = {
        {AllBut("Aa0!"), 4},
        {AllBut("ABCab01!?"), 4},
        {AllBut("AaBbCcDd5~"), 4},
        {AllBut("xyzXY9#"), 4},
        {AllBut("!?%"), 4},
        {AllBut("ABCDEFGHIJKLMNOPQRSTUVWXYZa0!"), 3},  // the hardest policy to meet, with LDS
        {"0O1Il|", 2},
        {"", 2},
    };
    const char* const requiredSets[] = {"", "U", "D", "S", "LD", "UDS", "ULDS"};
    int compared = 0;
    for (const auto& [excluded, longest] : kept) {
        for (int caseMode = 0; caseMode < 3; ++caseMode) {
            for (int symbolMode = 0; symbolMode < 3; ++symbolMode) {
                for (const char* required : requiredSets) {
                    for (std::uint32_t length = 1; length <= longest; ++length) {
                        const test::ReferencePolicy r{length, caseMode, symbolMode, excluded,
                                                      required};
                        const test::ReferenceLaw law = test::Enumerate(r);
                        const auto strength = ComputePolicyStrength(MakePolicy(r));
                        ASSERT_EQ(strength.has_value(), law.total > 0);
                        if (!strength) {
                            continue;
                        }
                        Sum plogp;
                        std::uint64_t heaviest = 0;
                        for (const auto& [password, w] : law.weight) {
                            const double p =
                                static_cast<double>(w) / static_cast<double>(law.total);
                            plogp.Add(p * std::log2(p));
                            heaviest = std::max(heaviest, w);
                        }
                        SCOPED_TRACE(testing::Message() << "excluded " << excluded << ", length "
                                                        << length << ", modes " << caseMode << "/"
                                                        << symbolMode << ", required " << required);
                        EXPECT_NEAR(strength->shannonBits, -plogp.Value(), 1e-9);
                        EXPECT_NEAR(strength->minEntropyBits,
                                    -std::log2(static_cast<double>(heaviest) /
                                               static_cast<double>(law.total)),
                                    1e-9);
                        ++compared;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 300);
}

// At the longest length every class occurs almost surely, so the figures
// approach those of the unconditioned positions; no term may underflow on
// the way there.
TEST(PolicyStrength, LongestLengthApproachesTheUnconditionedFigure)
{
    struct Long {
        test::ReferencePolicy policy;
        double firstBits;
        double laterBits;  // Shannon entropy of one later position
        double laterMinBits;
    };
    const double l92 = std::log2(92.0);
    const Long cases[] = {
        {{65535, CASE_BOTH, SYMBOLS_REQUIRED, "", "ULD"}, std::log2(52.0), l92, l92},
        {{65535, CASE_BOTH, SYMBOLS_REQUIRED, AllBut("Aa0!"), "ULD"}, 1, 2, 2},
        {{65535, CASE_BOTH, SYMBOLS_NONE, "0O1Il|", "D"},
         std::log2(49.0),
         std::log2(57.0),
         std::log2(57.0)},
        // Upper case: 26 letters of weight 2 and 40 others of weight 1 in 92.
        {{65535, CASE_UPPER_ONLY, SYMBOLS_REQUIRED, "", "D"},
         std::log2(26.0),
         -(26 * (2.0 / 92) * std::log2(2.0 / 92) + 40 * (1.0 / 92) * std::log2(1.0 / 92)),
         std::log2(46.0)},
    };
    for (const Long& c : cases) {
        const auto strength = ComputePolicyStrength(MakePolicy(c.policy));
        ASSERT_TRUE(strength.has_value());
        const double n = c.policy.length - 1.0;
        EXPECT_NEAR(strength->shannonBits, c.firstBits + n * c.laterBits, 1e-6);
        // The likeliest password spends one position on each required
        // class, which costs a few bits below the unconditioned bound.
        EXPECT_LE(strength->minEntropyBits, c.firstBits + n * c.laterMinBits + 10);
        EXPECT_GE(strength->minEntropyBits, c.firstBits + n * c.laterMinBits - 1e-6);
    }
}

}  // namespace
}  // namespace tarvolin
