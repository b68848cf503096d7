#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "generator/engine/string_model.h"

namespace tarvolin {

// A model's transitions laid out for the walks over them: the sums of the
// statistics, the count table and the unranking through it. Only the states
// a password reaches have any. Apart from the model, since a request drawn
// by attempts, or by counts of a relaxed model, never walks them all and
// need not hold them.
class StringTransitions {
public:
    explicit StringTransitions(const StringModel& model);

    // The first position's transitions, from before the password.
    std::span<const Transition> Start() const { return From(states_); }
    // A later position's transitions from state s.
    std::span<const Transition> From(std::size_t s) const
    {
        return {transitions_.data() + offsets_[s], transitions_.data() + offsets_[s + 1]};
    }

private:
    std::size_t states_;
    std::vector<Transition> transitions_;
    std::vector<std::uint32_t> offsets_;  // states_ + 2 entries; the last state is the start
};

}  // namespace tarvolin
