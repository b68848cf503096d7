#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "generator/alphabet.h"
#include "generator/strength.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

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
class Sum {
public:
    void Add(double x)
    {
        const double t = sum_ + x;
        compensation_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
        sum_ = t;
    }
    double Value() const { return sum_ + compensation_; }

private:
    double sum_ = 0;
    double compensation_ = 0;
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

}  // namespace
}  // namespace tarvolin
