#pragma once

// The steps that every exact count and every unranking share, over big_uint's
// limbs: the front ends bring their states and weights, not these.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/engine/exact_draws.h"

namespace tarvolin {

// The largest q below `bound` with q * count <= rank; rank is below
// bound * count. Binary search: a bound is a weight, a class's tokens or a
// table's characters, so a few steps of a limb product each.
inline std::uint32_t Quotient(ConstLimbs rank, ConstLimbs count, std::uint32_t bound, Limbs product)
{
    std::uint32_t low = 0;
    std::uint32_t high = bound - 1;
    while (low < high) {
        const std::uint32_t mid = low + (high - low + 1) / 2;
        SetMultiple(product, count, mid);
        if (Compare(product, rank) <= 0) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

// One step of an unranking walk: a block of `weight` choices that each
// complete in `count` ways. When the rank lies past the block, it is taken
// off and nothing is returned; otherwise the choice it falls on, the rank
// left as its rank among that choice's completions. `product` holds a limb
// more than `count`.
inline std::optional<std::uint32_t> TakeFromBlock(Limbs rank, ConstLimbs count,
                                                  std::uint32_t weight, Limbs product)
{
    SetMultiple(product, count, weight);
    if (Compare(rank, product) >= 0) {
        Subtract(rank, product);
        return std::nullopt;
    }
    const std::uint32_t q = Quotient(rank, count, weight, product);
    SetMultiple(product, count, q);
    Subtract(rank, product);
    return q;
}

// A count without its zero limbs above the lowest.
inline void Trim(std::vector<std::uint32_t>& n, std::size_t keep = 1)
{
    while (n.size() > keep && n.back() == 0) {
        n.pop_back();
    }
    if (n.empty()) {
        n.assign(1, 0);
    }
}

// a * b.
inline std::vector<std::uint32_t> Product(ConstLimbs a, ConstLimbs b)
{
    std::vector<std::uint32_t> out(a.size() + b.size() + 1, 0);
    for (std::size_t i = 0; i < b.size(); ++i) {
        AddMultiple(Limbs(out).subspan(i), a, b[i]);
    }
    Trim(out);
    return out;
}

// The terms of inclusion and exclusion over the subsets S of `within`:
// visit(S, sign) for each, sign (-1)^|S|, from `within` down to the empty set.
template <typename Visit>
void ForEachSignedSubset(std::uint32_t within, Visit&& visit)
{
    for (std::uint32_t set = within;; set = (set - 1) & within) {
        visit(set, std::popcount(set) % 2 == 0 ? 1 : -1);
        if (set == 0) {
            break;
        }
    }
}

// Inclusion and exclusion in exact integers: the sum of (-1)^|S| term(S)
// over the subsets S of `within` into `plus`, which must not be negative.
// `add(S, into)` adds term(S) into `into`; `minus` is scratch as long as
// `plus`.
template <typename Add>
void AlternatingSum(std::uint32_t within, Limbs plus, Limbs minus, Add&& add)
{
    for (auto& limb : plus) {
        limb = 0;
    }
    for (auto& limb : minus) {
        limb = 0;
    }
    ForEachSignedSubset(within,
                        [&](std::uint32_t set, int sign) { add(set, sign > 0 ? plus : minus); });
    Subtract(plus, minus);
}

// The draws behind every counted candidate, of both front ends: a rank
// uniform below the total, handed to the front end's unranking, whose
// candidate its check keeps or drops.
class RankDraws {
public:
    // `total` above zero; `scratchLimbs` what the unranking uses.
    void Reset(ConstLimbs total, std::size_t scratchLimbs)
    {
        maxRank_.assign(total.begin(), total.end());
        const std::uint32_t one[] = {1};
        Subtract(maxRank_, one);
        rank_.assign(maxRank_.size(), 0);
        scratch_.assign(scratchLimbs, 0);
    }

    // One candidate: `unrank(rank, scratch)` writes it, `keep()` checks it.
    // The draws are from [0, m), m at most 2^kDrawBits.
    template <int kDrawBits, typename Draw, typename Unrank, typename Keep>
    Attempt Candidate(Draw& draw, Unrank&& unrank, Keep&& keep)
    {
        if (!DrawAtMost<kDrawBits>(maxRank_, rank_, draw)) {
            return Attempt::Failed;
        }
        unrank(Limbs(rank_), Limbs(scratch_));
        return keep() ? Attempt::Conforms : Attempt::Dropped;
    }

private:
    std::vector<std::uint32_t> maxRank_;  // the number of candidates less one
    std::vector<std::uint32_t> rank_;
    std::vector<std::uint32_t> scratch_;  // what the unranking multiplies into
};

}  // namespace tarvolin
