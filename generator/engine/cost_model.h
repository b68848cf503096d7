#pragma once

// The cost model behind the engine's choices of method and its refusals for
// time, in integers, so that every build decides alike.

#include <compare>
#include <cstdint>
#include <limits>

namespace tarvolin {

// Counts of operations, saturating: an estimate past what 64 bits hold stays
// past every bound rather than wrapping below one.
inline constexpr std::uint64_t kManyOperations = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > kManyOperations - b ? kManyOperations : a + b;
}

constexpr std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > kManyOperations / b ? kManyOperations : a * b;
}

// A time in whole picoseconds, saturating like the counts it is made of.
class Cost {
public:
    constexpr Cost() = default;
    static constexpr Cost Picoseconds(std::uint64_t ps) { return Cost(ps); }
    static constexpr Cost Nanoseconds(std::uint64_t ns)
    {
        return Cost(SaturatingMultiply(ns, 1000));
    }

    constexpr std::uint64_t InPicoseconds() const { return ps_; }
    // For figures printed beside measured ones, never for a decision.
    constexpr double InNanoseconds() const { return static_cast<double>(ps_) / 1000; }

    // The cost of `operations` at this cost each.
    constexpr Cost Times(std::uint64_t operations) const
    {
        return Cost(SaturatingMultiply(ps_, operations));
    }
    friend constexpr Cost operator+(Cost a, Cost b) { return Cost(SaturatingAdd(a.ps_, b.ps_)); }
    friend constexpr auto operator<=>(Cost, Cost) = default;

    // The most operations at this cost each that fit within `budget`.
    constexpr std::uint64_t Within(Cost budget) const
    {
        return ps_ == 0 ? kManyOperations : budget.ps_ / ps_;
    }

private:
    constexpr explicit Cost(std::uint64_t ps) : ps_(ps) {}
    std::uint64_t ps_ = 0;
};

// Rough times of this machine's kind per operation, which make bench
// measures and prints beside these figures.
struct CostModel {
    // A limb added into the count table (CountTable::Estimate's operations).
    static constexpr Cost kTableOperation = Cost::Picoseconds(3000);
    // A unit of UnrankWork.
    static constexpr Cost kUnrankOperation = Cost::Picoseconds(600);
    // A character of an attempt.
    static constexpr Cost kDraw = Cost::Picoseconds(50'000);
    // A limb operation of a passphrase's table (PhraseCounts::Estimate's),
    // gathered in 64 bits and vectorized; the figure holds the classes'
    // grouping that comes with a table too.
    static constexpr Cost kPhraseTableOperation = Cost::Picoseconds(1000);
    // A limb operation of a passphrase's totals (AvoidingTotals' estimate).
    static constexpr Cost kPhraseTotalsOperation = Cost::Picoseconds(300);
    // What the estimates of a first password may add up to: the time bound
    // of 10 ms less room for what they leave out.
    static constexpr Cost kBudget = Cost::Nanoseconds(7'000'000);

    // A state of a model built to prepare a request: its reach, its needs and
    // the estimates that walk it.
    static constexpr Cost kModelState = Cost::Picoseconds(40'000);
    // What preparing any request takes besides.
    static constexpr Cost kPreparation = Cost::Nanoseconds(40'000);
    // A term of a binomial tail: a logarithm and a power of two.
    static constexpr Cost kTailTerm = Cost::Picoseconds(60'000);
    // A transition of the statistics' sums (AnalysisWork).
    static constexpr Cost kAnalysisTransition = Cost::Picoseconds(8000);
    // The statistics' sums are refused beyond this much AnalysisWork: at
    // kAnalysisTransition each, within the bound.
    static constexpr std::uint64_t kMaxAnalysisWork = 700'000;
};

}  // namespace tarvolin
