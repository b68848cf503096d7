/*
 * Lays a model's transitions out in one flat array, each state's transitions in one run whose
 * start is kept in offsets_, so From(s) is a span; the first position's transitions follow the
 * last state's.
 */
#include "generator/engine/string_transitions.h"

namespace tarvolin {

StringTransitions::StringTransitions(const StringModel& model) : states_(model.StateCount())
{
    const auto keep = [this](const Transition& t) { transitions_.push_back(t); };
    offsets_.reserve(states_ + 2);
    // The start's few besides.
    transitions_.reserve(model.TransitionCount() + model.Cells().size());
    for (std::size_t s = 0; s < states_; ++s) {
        offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
        // States no password reaches keep their offset but get an empty run.
        if (model.FewestToReach(s) != StringModel::kNever) {
            model.ForEachTransition(s, keep);
        }
    }
    offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
    // Stored after every state's run, so Start() can return them as From(states_).
    model.ForEachStart(keep);
    offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
}

}  // namespace tarvolin
