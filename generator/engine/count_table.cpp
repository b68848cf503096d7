#include "generator/engine/count_table.h"

#include <bit>

namespace tarvolin {

namespace {

// Limbs enough for any number below entries^n (and for that number times a
// weight up to `entries`, which a transition adds).
std::size_t LimbsBelowPower(std::uint32_t entries, std::uint32_t n)
{
    const auto bitsPerPosition = static_cast<std::size_t>(std::bit_width(entries));
    return (std::size_t{n} + 1) * bitsPerPosition / kLimbBits + 1;
}

}  // namespace

CountTable::Cost CountTable::Estimate(const StringModel& model)
{
    const std::uint32_t length = model.Request().length;
    const double states = static_cast<double>(model.StateCount());
    const auto transitions = static_cast<double>(model.TransitionCount());
    double limbs = 0;
    double operations = 0;
    for (std::uint32_t n = 0; n < length; ++n) {
        const auto perCount = static_cast<double>(LimbsBelowPower(model.LaterEntries(), n));
        limbs += perCount * states;
        operations += perCount * transitions;
    }
    return {operations, limbs};
}

CountTable::CountTable(const StringModel& model)
{
    const std::uint32_t length = model.Request().length;
    const std::size_t states = model.StateCount();
    std::size_t size = 0;
    for (std::uint32_t n = 0; n < length; ++n) {
        base_.push_back(size);
        limbs_.push_back(LimbsBelowPower(model.LaterEntries(), n));
        size += limbs_.back() * states;
    }
    arena_.assign(size, 0);
    auto count = [this](std::uint32_t n, std::size_t s) {
        return Limbs(arena_.data() + base_[n] + s * limbs_[n], limbs_[n]);
    };
    for (std::size_t s = 0; s < states; ++s) {
        count(0, s)[0] = model.Accepting(s) ? 1 : 0;
    }
    for (std::uint32_t n = 1; n < length; ++n) {
        for (std::size_t s = 0; s < states; ++s) {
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
