#pragma once

#include <cstdint>
#include <optional>

#include "generator/engine/string_model.h"

namespace tarvolin {

// The distribution of a request, computed over its automaton: the chance
// that independent draws from the tables conform, and the exact Shannon and
// min-entropy of the conforming passwords' law.
struct StringStatistics {
    bool satisfiable = false;
    // log2 of that chance; -inf when nothing conforms.
    double log2Conforming = 0;
    double shannonBits = 0;
    double minEntropyBits = 0;
};

StringStatistics Analyze(const StringModel& model);

// The transitions that summing over the automaton takes: each state's
// transitions times the positions at which a password can be in it on its
// way to conforming (StringModel::Live). Without a run limit the sums stop
// once every requirement is met all but surely, which the binomial tails of
// the requirements place.
std::uint64_t AnalysisWork(const StringModel& model);

// What the statistics spent: transitions of the sums (AnalysisWork), limb
// operations of the inclusion and exclusion counted exactly, the states of
// the models they built, and the terms of binomial tails that place where
// the sums may stop.
struct AnalysisSpent {
    std::uint64_t transitions = 0;
    std::uint64_t limbOperations = 0;
    std::uint64_t states = 0;
    std::uint64_t tailTerms = 0;
};

// The same as Analyze, or nothing when the closed form does not count the
// request and the sums would take more than `maxWork` (AnalysisWork). What
// it spends is added to `spent`.
std::optional<StringStatistics> AnalyzeWithin(const StringModel& model, std::uint64_t maxWork,
                                              AnalysisSpent& spent);

}  // namespace tarvolin
