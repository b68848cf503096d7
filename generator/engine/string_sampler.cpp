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
// other is below it; above the budget none is used, which leaves room within
// kPasswordBoundMs for what the estimates leave out.
constexpr Cost kAffordable = Cost::Nanoseconds(4'000'000);
// A table beyond this many limbs (256 MiB) is never built.
constexpr std::uint64_t kMaxTableLimbs = std::uint64_t{64} * 1024 * 1024;

// Chances in units of 2^-32, rounded down, so that a cost over one is not
// underestimated: from the statistics' figures, the same on every build.
constexpr std::uint64_t kCertain = std::uint64_t{1} << 32;

std::uint64_t ChanceOf(double log2Chance)
{
    return log2Chance >= 0
               ? kCertain
               : static_cast<std::uint64_t>(Exp2(log2Chance) * static_cast<double>(kCertain));
}

// A method that keeps at most this share of what it draws less than it
// could, 1/1.03, wastes randomness: a dearer but more frugal one is preferred.
bool Frugal(std::uint64_t chance)
{
    return chance * 103 >= kCertain * 100;
}

// What a kept candidate costs: a candidate's cost over the chance that it is
// kept, saturating.
Cost PerKept(Cost candidate, std::uint64_t chance)
{
    if (chance == 0) {
        return Cost::Picoseconds(kManyOperations);
    }
    const std::uint64_t ps = candidate.InPicoseconds();
    return Cost::Picoseconds(
        SaturatingAdd(SaturatingMultiply(ps / chance, kCertain), ps % chance * kCertain / chance));
}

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

// A method's estimated time per password, the chance that it keeps what it
// draws (randomness spent per bit of entropy delivered is its inverse), and
// the model its counts are of.
struct Estimate {
    SamplingMethod method;
    Cost cost;
    std::uint64_t chance;
    std::shared_ptr<const StringModel> counted;
};

// The table's setup plus one unranking, over the chance that it is kept.
Estimate CountsEstimate(SamplingMethod method, std::shared_ptr<const StringModel> model,
                        std::uint64_t chance)
{
    const CountTable::Work table = CountTable::Estimate(*model);
    if (table.limbs > kMaxTableLimbs) {
        return {method, Cost::Picoseconds(kManyOperations), chance, std::move(model)};
    }
    const Cost candidate = Costs::kTableOperation.Times(table.operations) +
                           Costs::kUnrankOperation.Times(UnrankWork(*model, table));
    return {method, PerKept(candidate, chance), chance, std::move(model)};
}

// Among the affordable methods the cheapest frugal one, else the most
// frugal; when none is affordable, the cheapest within the budget. The
// preparation is bounded apart (kMaxAnalysisWork): its estimate is the
// sums' worst case, far above what most requests spend.
const Estimate* Choose(const std::vector<Estimate>& estimates)
{
    const Estimate* best = nullptr;
    const auto better = [](const Estimate& a, const Estimate& b) {
        if (Frugal(a.chance) != Frugal(b.chance)) {
            return Frugal(a.chance);
        }
        return Frugal(a.chance) ? a.cost < b.cost : a.chance > b.chance;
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
    return best->cost > Costs::kBudget ? nullptr : best;
}

}  // namespace

// A pass over every position's transitions and a quotient, a few operations
// per limb each, over the states a password reaches: length x (transitions
// per state reached + 8) x limbs per count, 3 each.
std::uint64_t UnrankWork(const StringModel& model, const CountTable::Work& table)
{
    std::uint64_t reached = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        reached += model.FewestToReach(s) != StringModel::kNever ? 1 : 0;
    }
    reached = std::max<std::uint64_t>(reached, 1);
    const std::uint64_t perState = SaturatingAdd(model.TransitionCount(), 8 * reached);
    return SaturatingMultiply(
        SaturatingMultiply(perState, table.limbs) / reached / model.StateCount(), 3);
}

namespace {

// Every method's estimate for the request of `model`, whose statistics are
// `stats`; the relaxed models built, and what their statistics spend, are
// added to `spent`.
std::vector<Estimate> EstimatesOf(const std::shared_ptr<const StringModel>& model,
                                  const StringStatistics& stats, AnalysisSpent& spent)
{
    const std::uint32_t length = model->Request().length;
    const std::uint64_t accept = ChanceOf(stats.log2Conforming);
    std::vector<Estimate> estimates{
        {SamplingMethod::Attempts, PerKept(Costs::kDraw.Times(length), accept), accept, {}},
        CountsEstimate(SamplingMethod::Counts, model, kCertain)};
    if (model->MaxConsecutive() > 0 && !model->Request().requirements.empty()) {
        auto free = std::make_shared<const StringModel>(WithoutRequirements(model->Request()));
        spent.states = SaturatingAdd(spent.states, free->StateCount());
        const std::uint64_t keep = ChanceOf(
            stats.log2Conforming - AnalyzeWithin(*free, kManyOperations, spent)->log2Conforming);
        estimates.push_back(CountsEstimate(SamplingMethod::CountsThenCheck, std::move(free), keep));
        auto unlimited =
            std::make_shared<const StringModel>(WithoutMaxConsecutive(model->Request()));
        spent.states = SaturatingAdd(spent.states, unlimited->StateCount());
        if (const auto runsAside = AnalyzeWithin(*unlimited, Costs::kMaxAnalysisWork, spent)) {
            const std::uint64_t kept = ChanceOf(stats.log2Conforming - runsAside->log2Conforming);
            estimates.push_back(
                CountsEstimate(SamplingMethod::CountsThenCheckRuns, std::move(unlimited), kept));
        }
    }
    return estimates;
}

// The time the preparation takes: the models built, the statistics' sums,
// tails and exact counts.
Cost PreparationOf(const AnalysisSpent& spent)
{
    return Costs::kPreparation + Costs::kModelState.Times(spent.states) +
           Costs::kAnalysisTransition.Times(spent.transitions) +
           Costs::kTableOperation.Times(spent.limbOperations) +
           Costs::kTailTerm.Times(spent.tailTerms);
}

}  // namespace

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
    AnalysisSpent spent{.states = model->StateCount()};
    const std::optional<StringStatistics> analyzed =
        AnalyzeWithin(*model, Costs::kMaxAnalysisWork, spent);
    if (!analyzed) {
        return RequestRefusal::TooSlow;
    }
    const StringStatistics& stats = *analyzed;
    if (!stats.satisfiable) {
        return RequestRefusal::NoPassword;
    }
    const std::vector<Estimate> estimates = EstimatesOf(model, stats, spent);
    const Estimate* chosen = Choose(estimates);
    if (chosen == nullptr) {
        return RequestRefusal::TooSlow;
    }
    return PreparedRequest{std::move(model), chosen->counted, stats, chosen->method,
                           PreparationOf(spent) + chosen->cost};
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
