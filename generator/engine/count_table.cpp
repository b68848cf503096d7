#include "generator/engine/count_table.h"

#include <algorithm>
#include <bit>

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

CountTable::Cost CountTable::Estimate(const StringModel& model)
{
    const std::vector<std::size_t> limbs = LimbsPerCount(model);
    // prefix[n]: the limbs of the counts below n.
    std::vector<double> prefix(limbs.size() + 1, 0);
    for (std::size_t n = 0; n < limbs.size(); ++n) {
        prefix[n + 1] = prefix[n] + static_cast<double>(limbs[n]);
    }
    double operations = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        const Summed n = SummedFor(model, s);
        if (n.first <= n.last) {
            operations +=
                static_cast<double>(model.From(s).size()) * (prefix[n.last + 1] - prefix[n.first]);
        }
    }
    return {operations, prefix.back() * static_cast<double>(model.StateCount())};
}

CountTable::CountTable(const StringModel& model) : limbs_(LimbsPerCount(model))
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
    for (std::uint32_t n = 1; n < length; ++n) {
        for (std::size_t s = 0; s < states; ++s) {
            if (n < summed[s].first || n > summed[s].last) {
                continue;
            }
            const Limbs sum = count(n, s);
            for (const Transition& t : model.From(s)) {
                AddMultiple(sum, count(n - 1, t.to), t.weight);
            }
        }
    }
    // The first position draws from its own table, whose weights may exceed
    // the later one's: one limb more holds them.
    const std::uint32_t last = length - 1;
    total_.assign(limbs_[last] + 2, 0);
    for (const Transition& t : model.Start()) {
        AddMultiple(total_, count(last, t.to), t.weight);
    }
}

}  // namespace tarvolin
