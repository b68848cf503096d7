#include "generator/engine/count_table.h"

#include "generator/engine/cost_model.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace tarvolin {

namespace {

// Limbs enough for any count of n later positions, each below entries^n (and
// for that count times a weight up to `entries`, which a transition adds):
// one entry per n below the length.
std::vector<std::size_t> LimbsPerCount(const StringModel& model)
{
    const auto bitsPerPosition = static_cast<std::size_t>(std::bit_width(model.LaterEntries()));
    std::vector<std::size_t> limbs;
    for (std::uint32_t n = 0; n < model.Request().length; ++n) {
        limbs.push_back((std::size_t{n} + 1) * bitsPerPosition / kLimbBits + 1);
    }
    return limbs;
}

// The counts of n later positions that the table sums for state s: those of
// a state a password can be in with n positions to go (StringModel::Live),
// from 1 on; [first, last], empty when first > last.
struct Summed {
    std::uint32_t first;
    std::uint32_t last;
};

Summed SummedFor(const StringModel& model, std::size_t s)
{
    const std::uint32_t length = model.Request().length;
    const std::uint32_t reach = model.FewestToReach(s);
    if (reach == StringModel::kNever || reach >= length) {
        return {1, 0};
    }
    return {std::max<std::uint32_t>(model.FewestToMeet(model.NeedOf(s)), 1), length - reach};
}

}  // namespace

CountTable::Work CountTable::Estimate(const StringModel& model)
{
    const std::vector<std::size_t> limbs = LimbsPerCount(model);
    // prefix[n]: the limbs of the counts below n.
    std::vector<std::uint64_t> prefix(limbs.size() + 1, 0);
    for (std::size_t n = 0; n < limbs.size(); ++n) {
        prefix[n + 1] = prefix[n] + limbs[n];
    }
    std::uint64_t operations = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        const Summed n = SummedFor(model, s);
        if (n.first <= n.last) {
            operations =
                SaturatingAdd(operations, SaturatingMultiply(model.TransitionCountFrom(s),
                                                             prefix[n.last + 1] - prefix[n.first]));
        }
    }
    return {operations, SaturatingMultiply(prefix.back(), model.StateCount())};
}

CountTable::CountTable(const StringModel& model) : transitions_(model), limbs_(LimbsPerCount(model))
{
    const std::uint32_t length = model.Request().length;
    const std::size_t states = model.StateCount();
    std::size_t size = 0;
    for (const std::size_t limbs : limbs_) {
        base_.push_back(size);
        size += limbs * states;
    }
    arena_.assign(size, 0);
    auto count = [this](std::uint32_t n, std::size_t s) {
        return Limbs(arena_.data() + base_[n] + s * limbs_[n], limbs_[n]);
    };
    for (std::size_t s = 0; s < states; ++s) {
        count(0, s)[0] = model.Accepting(s) ? 1 : 0;
    }
    // A count no unranking asks for, or one that is 0, stays 0 unsummed.
    std::vector<Summed> summed;
    for (std::size_t s = 0; s < states; ++s) {
        summed.push_back(SummedFor(model, s));
    }
    // The counts of n positions from those of n - 1, state by state. The
    // limbs of a count below n are a constant of the loop, so that short
    // counts, the most common, run unrolled: the table's time is mostly theirs.
    std::vector<std::uint64_t> wide(limbs_.back());
    std::uint32_t n = 1;
    const auto sumWith = [&]<std::size_t kLimbs>(std::integral_constant<std::size_t, kLimbs>) {
        const std::size_t limbs = kLimbs > 0 ? kLimbs : limbs_[n - 1];
        const std::uint32_t* const below = arena_.data() + base_[n - 1];
        const std::span<std::uint64_t> gathered(wide.data(), limbs);
        for (std::size_t s = 0; s < states; ++s) {
            if (n < summed[s].first || n > summed[s].last) {
                continue;
            }
            GatheredSum sum(count(n, s), gathered);
            for (const Transition& t : transitions_.From(s)) {
                sum.Add(ConstLimbs(below + std::size_t{t.to} * limbs, limbs), t.weight);
            }
            sum.Settle();
        }
    };
    for (; n < length; ++n) {
        switch (limbs_[n - 1]) {
        case 1: sumWith(std::integral_constant<std::size_t, 1>{}); break;
        case 2: sumWith(std::integral_constant<std::size_t, 2>{}); break;
        case 3: sumWith(std::integral_constant<std::size_t, 3>{}); break;
        case 4: sumWith(std::integral_constant<std::size_t, 4>{}); break;
        default: sumWith(std::integral_constant<std::size_t, 0>{}); break;
        }
    }
    // The first position draws from its own table, whose weights may exceed
    // the later one's: one limb more holds them.
    const std::uint32_t last = length - 1;
    total_.assign(limbs_[last] + 2, 0);
    for (const Transition& t : transitions_.Start()) {
        AddMultiple(total_, count(last, t.to), t.weight);
    }
}

}  // namespace tarvolin
