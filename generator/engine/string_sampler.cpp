#include "generator/engine/string_sampler.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace tarvolin {

namespace {

// Rough costs in nanoseconds of this machine's kind, measured by make bench:
// a limb added into the table, a unit of the unranking estimate below, a draw.
constexpr double kPerTableOperation = 4.5;
constexpr double kPerLimbOperation = 1.0;
constexpr double kPerDraw = 50.0;
// A method whose estimate per password is above this is used only when no
// other is below it; above kBound none is used. The goal is 10 ms.
constexpr double kAffordable = 4e6;
constexpr double kBound = 7e6;
// The statistics' transitions at a few nanoseconds each, within the bound.
constexpr double kMaxAnalysisWork = 7e5;
// Randomness spent over the entropy that a method may waste before a dearer
// but more frugal one is preferred.
constexpr double kFrugal = 1.03;
// A table beyond this many limbs (256 MiB) is never built.
constexpr double kMaxTableLimbs = 64.0 * 1024 * 1024;

StringRequest WithoutRequirements(StringRequest request)
{
    request.requirements.clear();
    return request;
}

// The transitions per state, on average.
double Transitions(const StringModel& model)
{
    return static_cast<double>(model.TransitionCount()) / static_cast<double>(model.StateCount());
}

// A method's estimated time per password and randomness spent per bit of
// entropy delivered.
struct Estimate {
    SamplingMethod method;
    double cost;
    double waste;
};

// The table's setup plus one unranking (a pass over every position's
// transitions and a quotient, a few operations each), divided by the chance
// that it is kept.
Estimate CountsEstimate(SamplingMethod method, const StringModel& model, double keep)
{
    const CountTable::Cost table = CountTable::Estimate(model);
    if (table.limbs > kMaxTableLimbs) {
        return {method, HUGE_VAL, 1 / keep};
    }
    const double length = model.Request().length;
    const double averageLimbs = table.limbs / static_cast<double>(model.StateCount()) / length;
    const double unrank = length * (Transitions(model) + 8) * averageLimbs * 3;
    return {method, (table.operations * kPerTableOperation + unrank * kPerLimbOperation) / keep,
            1 / keep};
}

// Among the affordable methods the cheapest frugal one, else the most
// frugal; when none is affordable, the cheapest within the bound.
std::optional<SamplingMethod> Choose(const std::vector<Estimate>& estimates)
{
    const Estimate* best = nullptr;
    const auto better = [](const Estimate& a, const Estimate& b) {
        const bool aFrugal = a.waste <= kFrugal;
        const bool bFrugal = b.waste <= kFrugal;
        if (aFrugal != bFrugal) {
            return aFrugal;
        }
        return aFrugal ? a.cost < b.cost : a.waste < b.waste;
    };
    for (const Estimate& e : estimates) {
        if (e.cost <= kAffordable && (!best || better(e, *best))) {
            best = &e;
        }
    }
    for (const Estimate& e : estimates) {
        if (!best || (best->cost > kAffordable && e.cost < best->cost)) {
            best = &e;
        }
    }
    if (best->cost > kBound) {
        return std::nullopt;
    }
    return best->method;
}

}  // namespace

std::variant<PreparedRequest, RequestRefusal> Prepare(const StringRequest& request)
{
    if (request.length == 0 || !StringModel::Fits(request)) {
        return RequestRefusal::TooComplex;
    }
    StringModel model(request);
    const std::optional<StringStatistics> analyzed = AnalyzeWithin(model, kMaxAnalysisWork);
    if (!analyzed) {
        return RequestRefusal::TooComplex;
    }
    const StringStatistics& stats = *analyzed;
    if (!stats.satisfiable) {
        return RequestRefusal::NoPassword;
    }
    const double accept = std::exp2(stats.log2Conforming);
    std::vector<Estimate> estimates{
        {SamplingMethod::Attempts, request.length / accept * kPerDraw, 1 / accept},
        CountsEstimate(SamplingMethod::Counts, model, 1)};
    if (model.RunLimit() > 0 && !model.Request().requirements.empty()) {
        const StringModel free(WithoutRequirements(model.Request()));
        const double keep = std::exp2(stats.log2Conforming - Analyze(free).log2Conforming);
        estimates.push_back(CountsEstimate(SamplingMethod::CountsThenCheck, free, keep));
    }
    const std::optional<SamplingMethod> method = Choose(estimates);
    if (!method) {
        return RequestRefusal::TooComplex;
    }
    return PreparedRequest{std::move(model), stats, *method};
}

StringEngine::StringEngine(const PreparedRequest& prepared)
    : model_(prepared.model), counts_(CountEntries(model_.Request())), method_(prepared.method)
{
    Build();
}

StringEngine::StringEngine(PreparedRequest&& prepared)
    : model_(std::move(prepared.model)),
      counts_(CountEntries(model_.Request())),
      method_(prepared.method)
{
    Build();
}

StringEngine::StringEngine(const StringRequest& request, SamplingMethod method)
    : model_(request), counts_(CountEntries(model_.Request())), method_(method)
{
    assert(Analyze(model_).satisfiable && "the request must be satisfiable");
    Build();
}

void StringEngine::Build()
{
    if (method_ == SamplingMethod::Attempts) {
        return;
    }
    if (method_ == SamplingMethod::CountsThenCheck) {
        free_.emplace(WithoutRequirements(model_.Request()));
    }
    table_.emplace(Counted());
    const ConstLimbs total = table_->Total();
    assert(!IsZero(total) && "a satisfiable request has passwords");
    maxRank_.assign(total.begin(), total.end());
    const std::uint32_t one[] = {1};
    Subtract(maxRank_, one);
    rank_.assign(maxRank_.size(), 0);
    scratch_.assign(table_->LimbsFor(model_.Request().length - 1) + 1, 0);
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
