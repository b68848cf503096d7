#include "generator/engine/string_sampler.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>
#include <utility>

#include "generator/engine/portable_math.h"

namespace tarvolin {

namespace {

using Costs = CostModel;
// A method whose estimate per password is above this is used only when no
// other is below it; above kBound none is used, which leaves room within
// kPasswordBoundMs for what the estimates leave out.
constexpr double kAffordable = 4e6;
constexpr double kBound = Costs::kBudgetNs;
// Randomness spent over the entropy that a method may waste before a dearer
// but more frugal one is preferred.
constexpr double kFrugal = 1.03;
// A table beyond this many limbs (256 MiB) is never built.
constexpr double kMaxTableLimbs = 64.0 * 1024 * 1024;

// Attempts add up their characters' counts without a run limit, for as many
// requirements as the counts' bytes hold; otherwise they check character by
// character.
std::optional<EntryCounts> AddedUp(const StringModel& model)
{
    if (model.MaxConsecutive() > 0 ||
        model.Request().requirements.size() > EntryCounts::kMaxRequirements) {
        return std::nullopt;
    }
    return CountEntries(model.Request());
}

StringRequest WithoutRequirements(StringRequest request)
{
    request.requirements.clear();
    return request;
}

StringRequest WithoutMaxConsecutive(StringRequest request)
{
    request.maxConsecutive = 0;
    return request;
}

// A method's estimated time per password, randomness spent per bit of
// entropy delivered, and the model its counts are of.
struct Estimate {
    SamplingMethod method;
    double cost;
    double waste;
    std::shared_ptr<const StringModel> counted;
};

// The table's setup plus one unranking, divided by the chance that it is kept.
Estimate CountsEstimate(SamplingMethod method, std::shared_ptr<const StringModel> model,
                        double keep)
{
    const CountTable::Cost table = CountTable::Estimate(*model);
    if (table.limbs > kMaxTableLimbs) {
        return {method, std::numeric_limits<double>::infinity(), 1 / keep, std::move(model)};
    }
    const double cost = (table.operations * Costs::kPerTableOperation +
                         UnrankWork(*model) * Costs::kPerUnrankOperation) /
                        keep;
    return {method, cost, 1 / keep, std::move(model)};
}

// Among the affordable methods the cheapest frugal one, else the most
// frugal; when none is affordable, the cheapest within the bound.
const Estimate* Choose(const std::vector<Estimate>& estimates)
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
    return best->cost > kBound ? nullptr : best;
}

}  // namespace

// A pass over every position's transitions and a quotient, a few operations
// per limb each, over the states a password reaches.
double UnrankWork(const StringModel& model)
{
    std::size_t reached = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        reached += model.FewestToReach(s) != StringModel::kNever ? 1 : 0;
    }
    const double length = model.Request().length;
    const double transitions = static_cast<double>(model.TransitionCount()) /
                               static_cast<double>(std::max<std::size_t>(reached, 1));
    const double averageLimbs =
        CountTable::Estimate(model).limbs / static_cast<double>(model.StateCount()) / length;
    return length * (transitions + 8) * averageLimbs * 3;
}

std::variant<PreparedRequest, RequestRefusal> Prepare(const StringRequest& request)
{
    if (request.length == 0 || StringModel::NeverMet(request)) {
        return RequestRefusal::NoPassword;
    }
    switch (StringModel::LimitPassed(request)) {
    case StringModel::Limit::None: break;
    case StringModel::Limit::RequiredCharacters: return RequestRefusal::TooManyRequiredCharacters;
    case StringModel::Limit::NeedStates: return RequestRefusal::TooManyCombinations;
    case StringModel::Limit::States: return RequestRefusal::TooManyStates;
    }
    auto model = std::make_shared<const StringModel>(request);
    const std::optional<StringStatistics> analyzed = AnalyzeWithin(*model, Costs::kMaxAnalysisWork);
    if (!analyzed) {
        return RequestRefusal::TooSlow;
    }
    const StringStatistics& stats = *analyzed;
    if (!stats.satisfiable) {
        return RequestRefusal::NoPassword;
    }
    const double accept = Exp2(stats.log2Conforming);
    std::vector<Estimate> estimates{
        {SamplingMethod::Attempts, request.length / accept * Costs::kPerDraw, 1 / accept, {}},
        CountsEstimate(SamplingMethod::Counts, model, 1)};
    if (model->MaxConsecutive() > 0 && !model->Request().requirements.empty()) {
        auto free = std::make_shared<const StringModel>(WithoutRequirements(model->Request()));
        const double keep = Exp2(stats.log2Conforming - Analyze(*free).log2Conforming);
        estimates.push_back(CountsEstimate(SamplingMethod::CountsThenCheck, std::move(free), keep));
        auto unlimited =
            std::make_shared<const StringModel>(WithoutMaxConsecutive(model->Request()));
        if (const auto runsAside = AnalyzeWithin(*unlimited, Costs::kMaxAnalysisWork)) {
            const double kept = Exp2(stats.log2Conforming - runsAside->log2Conforming);
            estimates.push_back(
                CountsEstimate(SamplingMethod::CountsThenCheckRuns, std::move(unlimited), kept));
        }
    }
    const Estimate* chosen = Choose(estimates);
    if (chosen == nullptr) {
        return RequestRefusal::TooSlow;
    }
    return PreparedRequest{std::move(model), chosen->counted, stats, chosen->method};
}

StringEngine::StringEngine(const PreparedRequest& prepared)
    : model_(prepared.model),
      counts_(AddedUp(*model_)),
      copies_(CopiesOf(model_->Request())),
      method_(prepared.method),
      counted_(prepared.counted)
{
    Build();
}

StringEngine::StringEngine(const StringRequest& request, SamplingMethod method)
    : model_(std::make_shared<const StringModel>(request)),
      counts_(AddedUp(*model_)),
      copies_(CopiesOf(model_->Request())),
      method_(method)
{
    assert(Analyze(*model_).satisfiable && "the request must be satisfiable");
    switch (method_) {
    case SamplingMethod::Attempts: break;
    case SamplingMethod::Counts: counted_ = model_; break;
    case SamplingMethod::CountsThenCheck:
        counted_ = std::make_shared<const StringModel>(WithoutRequirements(request));
        break;
    case SamplingMethod::CountsThenCheckRuns:
        counted_ = std::make_shared<const StringModel>(WithoutMaxConsecutive(request));
        break;
    }
    Build();
}

void StringEngine::Build()
{
    if (method_ == SamplingMethod::Attempts) {
        return;
    }
    table_.emplace(Counted());
    const ConstLimbs total = table_->Total();
    assert(!IsZero(total) && "a satisfiable request has passwords");
    ranks_.Reset(total, table_->LimbsFor(model_->Request().length - 1) + 1);
}

bool StringEngine::MeetsRequirements(const std::string& password) const
{
    std::size_t state = model_->AfterFirst(model_->CellOf(password[0]));
    for (std::size_t i = 1; i < password.size(); ++i) {
        state = model_->After(state, model_->CellOf(password[i]), password[i] == password[i - 1]);
    }
    return model_->Accepting(state);
}

bool StringEngine::WithinMaxConsecutive(const std::string& password) const
{
    const std::uint32_t limit = model_->MaxConsecutive();
    std::uint32_t run = 1;
    for (std::size_t i = 1; i < password.size() && limit > 0; ++i) {
        run = password[i] == password[i - 1] ? run + 1 : 1;
        if (run > limit) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvolin
