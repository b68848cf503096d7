#pragma once

#include <optional>

#include "generator/engine/string_model.h"

namespace tarvolin {

// The distribution of a request, computed over its automaton in extended
// precision: the chance that independent draws from the tables conform, and
// the exact Shannon and min-entropy of the conforming passwords' law.
struct StringStatistics {
    bool satisfiable = false;
    // log2 of that chance; -inf when nothing conforms.
    double log2Conforming = 0;
    double shannonBits = 0;
    double minEntropyBits = 0;
};

StringStatistics Analyze(const StringModel& model);

// The same, or nothing when the closed form does not count the request and
// summing over its automaton would take more than `maxWork` transitions:
// the states' transitions times the positions summed (without a run limit
// the sums stop once every requirement is met all but surely, which the
// binomial tails of the requirements place).
std::optional<StringStatistics> AnalyzeWithin(const StringModel& model, double maxWork);

// The fewest further characters that meet every requirement from each
// state of the needs (StringModel::NeedOf): a sampler may drop an attempt
// whose remaining positions are fewer, since it would fail whatever they hold.
std::vector<std::uint32_t> FewestToMeet(const StringModel& model);

}  // namespace tarvolin
