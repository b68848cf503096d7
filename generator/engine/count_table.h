#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/engine/string_model.h"
#include "generator/engine/string_transitions.h"

namespace tarvolin {

// Exact counts of a request's passwords: for every state and every number n
// of later positions still to fill, how many sequences of table entries
// complete a password from there (Count), and how many passwords there are
// in all (Total). A count of n positions is at most LaterEntries()^n, which
// sizes its limbs; all of them live in one arena.
class CountTable {
public:
    explicit CountTable(const StringModel& model);

    // The table's work before it is built: limb operations and limbs
    // stored, saturating.
    struct Work {
        std::uint64_t operations = 0;
        std::uint64_t limbs = 0;
    };
    static Work Estimate(const StringModel& model);

    ConstLimbs Count(std::uint32_t remaining, std::size_t state) const
    {
        return {arena_.data() + base_[remaining] + state * LimbsFor(remaining),
                LimbsFor(remaining)};
    }
    ConstLimbs Total() const { return total_; }
    // Limbs that hold any count of `remaining` later positions.
    std::size_t LimbsFor(std::uint32_t remaining) const { return limbs_[remaining]; }
    // The transitions the counts were summed over, for the unranking.
    const StringTransitions& Transitions() const { return transitions_; }

private:
    StringTransitions transitions_;
    std::vector<std::uint32_t> arena_;
    std::vector<std::size_t> base_;   // per remaining count, its first limb
    std::vector<std::size_t> limbs_;  // per remaining count, limbs per state
    std::vector<std::uint32_t> total_;
};

}  // namespace tarvolin
