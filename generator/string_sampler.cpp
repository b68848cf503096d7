#include "generator/string_sampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tarvolin {

namespace {

// Rough costs in nanoseconds of this machine's kind, only to rank methods.
constexpr double kPerLimbOperation = 1.0;
constexpr double kPerDraw = 8.0;
// Above this acceptance, attempts waste little randomness and no time.
constexpr double kAttemptsSuffice = 0.97;
// The counts are preferred, for their frugal randomness, while a password
// costs no more than this; beyond it the cheapest method wins.
constexpr double kCountsAffordable = 1e6;
// A table beyond this many limbs (256 MiB) is never built.
constexpr double kMaxTableLimbs = 64.0 * 1024 * 1024;

StringRequest WithoutRequirements(StringRequest request)
{
    request.requirements.clear();
    return request;
}

double Transitions(const StringModel& model)
{
    double total = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        total += static_cast<double>(model.From(s).size());
    }
    return total / static_cast<double>(model.StateCount());
}

// Per password: setup shared over the passwords, plus one unranking (a pass
// over every position's transitions with a few operations each) divided by
// the chance that it is kept.
double CountsCost(const StringModel& model, double passwords, double keep)
{
    const CountTable::Cost table = CountTable::Estimate(model);
    if (table.limbs > kMaxTableLimbs) {
        return HUGE_VAL;
    }
    const double length = model.Request().length;
    const double averageLimbs = table.limbs / static_cast<double>(model.StateCount()) / length;
    const double unrank = length * (Transitions(model) + 8) * averageLimbs * 3;
    return (table.operations * kPerLimbOperation / passwords + unrank * kPerLimbOperation) / keep;
}

}  // namespace

StringEngine::StringEngine(const StringRequest& request, std::uint64_t passwords)
    : model_(request), fewest_(FewestToMeet(model_))
{
    const StringStatistics stats = Analyze(model_);
    assert(stats.satisfiable && "the request must be satisfiable");
    const double accept = std::exp2(stats.log2Conforming);
    const double n = static_cast<double>(std::max<std::uint64_t>(passwords, 1));
    if (accept >= kAttemptsSuffice) {
        method_ = SamplingMethod::Attempts;
    } else {
        const double attempts = request.length / accept * kPerDraw;
        const double counts = CountsCost(model_, n, 1);
        double checked = HUGE_VAL;
        if (model_.RunLimit() > 0 && !request.requirements.empty()) {
            const StringModel free(WithoutRequirements(request));
            const double keep = std::exp2(stats.log2Conforming - Analyze(free).log2Conforming);
            checked = CountsCost(free, n, keep);
        }
        if (counts <= kCountsAffordable || (counts <= attempts && counts <= checked)) {
            method_ = SamplingMethod::Counts;
        } else {
            method_ = checked < attempts ? SamplingMethod::CountsThenCheck : SamplingMethod::Attempts;
        }
    }
    Prepare();
}

StringEngine::StringEngine(const StringRequest& request, SamplingMethod method)
    : model_(request), fewest_(FewestToMeet(model_)), method_(method)
{
    assert(Analyze(model_).satisfiable && "the request must be satisfiable");
    Prepare();
}

void StringEngine::Prepare()
{
    if (method_ == SamplingMethod::Attempts) {
        return;
    }
    if (method_ == SamplingMethod::CountsThenCheck) {
        free_.emplace(WithoutRequirements(model_.Request()));
    }
    table_.emplace(method_ == SamplingMethod::Counts ? model_ : *free_);
    const ConstLimbs total = table_->Total();
    assert(!IsZero(total) && "a satisfiable request has passwords");
    maxRank_.assign(total.begin(), total.end());
    const std::uint32_t one[] = {1};
    Subtract(maxRank_, one);
    rank_.assign(maxRank_.size(), 0);
}

bool StringEngine::MeetsRequirements(const std::string& password) const
{
    std::size_t state = model_.AfterFirst(model_.CellOf(password[0]));
    for (std::size_t i = 1; i < password.size(); ++i) {
        state = model_.After(state, model_.CellOf(password[i]), password[i] == password[i - 1]);
    }
    return model_.Accepting(state);
}

}  // namespace tarvolin
