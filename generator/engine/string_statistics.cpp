#include "generator/engine/string_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace tarvolin {

namespace {

// Uniform requests under a run limit reach masses far below double's range
// (2^-7000 at length 1024), so their sums run in extended precision. The
// weighted sums of the classic options have no run limit: their total stays
// 1, and a state small enough to leave double's range no longer changes the
// figures, so double, twice as fast, holds them.
using Real = long double;
using Wide = double;
constexpr Wide kNoWay = -std::numeric_limits<Wide>::infinity();

// Over the prefixes that reach a state: their total probability (mass), the
// sum of p log2 p (plog) and the log2 of the likeliest one (best). The
// probabilities are those of independent draws from the tables; extended
// precision keeps the mass of a tight request (2^-7000 at length 1024) in range.
struct Mass {
    Wide mass = 0;
    Wide plog = 0;
    Wide best = kNoWay;
};

struct Step {
    Wide factor;  // the transition's share of the table
    Wide log2P;   // log2 of one of its characters' probability
};

Step StepOf(const Transition& t, std::uint32_t weight, std::uint32_t entries)
{
    const Wide e = entries;
    return {t.weight / e, std::log2(weight / e)};
}

void Add(Mass& to, const Mass& from, const Step& s)
{
    to.mass += from.mass * s.factor;
    to.plog += from.plog * s.factor + from.mass * s.factor * s.log2P;
    to.best = std::max(to.best, from.best + s.log2P);
}

// A later position with no constraint left: the sum of p log2 p over its
// characters, and log2 of the likeliest one's p.
struct FreeStep {
    Wide plog;
    Wide log2Best;
};

FreeStep FreePosition(const StringModel& model)
{
    Wide plog = 0;
    Wide best = kNoWay;
    const Wide e = model.LaterEntries();
    for (const Cell& cell : model.Cells()) {
        if (cell.laterWeight > 0) {
            const Wide p = cell.laterWeight / e;
            plog += static_cast<Wide>(cell.chars.size()) * p * std::log2(p);
            best = std::max(best, std::log2(p));
        }
    }
    return {plog, best};
}

std::uint32_t TotalCount(const StringRequest& request)
{
    std::uint32_t total = 0;
    for (const Requirement& r : request.requirements) {
        total += r.count;
    }
    return total;
}

// Uniform requests whose requirements each ask for one character, counted by
// inclusion and exclusion: the strings that avoid the requirements of each
// subset, signed by its size. Each term is a power, or under a run limit a
// short recurrence over the run, so the cost is 2^requirements terms however
// long the password. The terms cancel where few strings conform; then the
// sum is not trusted and nothing is returned.
constexpr std::size_t kMaxInclusionExclusion = 12;

// Without a run limit the sums stop once the mass of passwords with some
// requirement still open is below 2^kLog2OpenMass of the total: below the
// precision of a long double, so the figures do not change.
constexpr double kLog2OpenMass = -64;

// The chance that `length` independent uniform draws from k of `all`
// characters hold no run longer than `limit` (0: no limit).
Real NoLongRuns(std::size_t k, std::size_t all, std::uint32_t length, std::uint32_t limit)
{
    const Real p = static_cast<Real>(k) / all;
    if (limit == 0 || k == 0) {
        return std::pow(p, static_cast<Real>(length));
    }
    // ending[r]: the mass of prefixes whose last run is r + 1 long.
    const Real same = Real{1} / all;
    const Real other = static_cast<Real>(k - 1) / all;
    std::vector<Real> ending(limit, 0);
    ending[0] = p;
    for (std::uint32_t n = 1; n < length; ++n) {
        const Real total = std::accumulate(ending.begin(), ending.end(), Real{0});
        for (std::size_t r = limit; r-- > 1;) {
            ending[r] = ending[r - 1] * same;
        }
        ending[0] = total * other;
    }
    return std::accumulate(ending.begin(), ending.end(), Real{0});
}

// Whether the closed form applies: uniform weights, and few requirements,
// each asking for one character.
bool ClosedFormApplies(const StringModel& model)
{
    const auto& requirements = model.Request().requirements;
    return model.Uniform() && requirements.size() <= kMaxInclusionExclusion &&
           std::all_of(requirements.begin(), requirements.end(),
                       [](const Requirement& r) { return r.count == 1; });
}

std::optional<StringStatistics> AnalyzeByInclusionExclusion(const StringModel& model)
{
    if (!ClosedFormApplies(model)) {
        return std::nullopt;
    }
    const StringRequest& request = model.Request();
    const std::size_t n = request.requirements.size();
    const CharSet all(request.later.empty() ? request.first : request.later);
    // A term depends only on how many characters the subset leaves.
    std::vector<Real> ofSize(all.Size() + 1, -1);
    Real sum = 0;
    Real largest = 0;
    for (std::uint32_t subset = 0; subset < (1u << n); ++subset) {
        CharSet avoided;
        for (std::size_t j = 0; j < n; ++j) {
            if ((subset >> j & 1u) != 0) {
                avoided |= request.requirements[j].chars;
            }
        }
        const std::size_t left = (all - avoided).Size();
        if (ofSize[left] < 0) {
            ofSize[left] = NoLongRuns(left, all.Size(), request.length, model.RunLimit());
        }
        sum += (std::popcount(subset) % 2 == 0 ? ofSize[left] : -ofSize[left]);
        largest = std::max(largest, ofSize[left]);
    }
    if (!(sum > largest * std::ldexp(Real{1}, -24))) {
        return std::nullopt;
    }
    const Real log2Met = std::log2(sum);
    const Real bits = log2Met + request.length * std::log2(static_cast<Real>(all.Size()));
    return StringStatistics{true, static_cast<double>(log2Met), static_cast<double>(bits),
                            static_cast<double>(bits)};
}

// Where every conforming password is equally likely, both entropies are
// log2 of their number, and only the masses need summing: a third of the work.
StringStatistics AnalyzeUniform(const StringModel& model)
{
    const std::uint32_t length = model.Request().length;
    std::vector<Real> factor;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        for (const Transition& t : model.From(s)) {
            factor.push_back(static_cast<Real>(t.weight) / model.LaterEntries());
        }
    }
    std::vector<Real> now(model.StateCount()), next(model.StateCount());
    for (const Transition& t : model.Start()) {
        now[t.to] += static_cast<Real>(t.weight) / model.FirstEntries();
    }
    const bool canFinishEarly = model.RunLimit() == 0;
    for (std::uint32_t position = 1; position < length; ++position) {
        if (canFinishEarly && now[0] > 0) {
            const Real open = std::accumulate(now.begin() + 1, now.end(), Real{0});
            if (open < now[0] * std::exp2(Real{kLog2OpenMass})) {
                break;
            }
        }
        std::fill(next.begin(), next.end(), Real{0});
        const Real* f = factor.data();
        for (std::size_t s = 0; s < now.size(); ++s) {
            const auto transitions = model.From(s);
            if (now[s] != 0) {
                for (const Transition& t : transitions) {
                    next[t.to] += now[s] * *f++;
                }
            } else {
                f += transitions.size();
            }
        }
        now.swap(next);
    }
    Real met = 0;
    for (std::size_t s = 0; s < now.size(); ++s) {
        met += model.Accepting(s) ? now[s] : 0;
    }
    if (!(met > 0)) {
        return {};
    }
    const Real weight = model.Cells().front().laterWeight;
    const Real log2Met = std::log2(met);
    const Real bits = log2Met + std::log2(model.FirstEntries() / weight) +
                      (length - 1) * std::log2(model.LaterEntries() / weight);
    return {true, static_cast<double>(log2Met), static_cast<double>(bits),
            static_cast<double>(bits)};
}

// The transitions the sums over the automaton take, roughly.
// log2 of the chance that t independent draws, each in a set with chance p,
// fall in it fewer than c times: the binomial's lower tail.
double Log2LowerTail(double t, double p, std::uint32_t c)
{
    if (p <= 0) {
        return 0;
    }
    if (p >= 1) {
        return t >= c ? -HUGE_VAL : 0;
    }
    double sum = 0;
    for (std::uint32_t k = 0; k < c && k <= t; ++k) {
        const double log2Term =
            (std::lgamma(t + 1) - std::lgamma(k + 1.0) - std::lgamma(t - k + 1) + k * std::log(p) +
             (t - k) * std::log1p(-p)) /
            std::log(2.0);
        sum += std::exp2(log2Term);
    }
    return std::log2(sum);
}

// Positions after which the open mass falls below kOpenMass of the total:
// by the union bound, once every requirement's lower tail is below it over
// the requirements' number.
double PositionsUntilMet(const StringRequest& request)
{
    const double share = std::log2(std::max<std::size_t>(request.requirements.size(), 1));
    double positions = 1;
    for (const Requirement& r : request.requirements) {
        std::uint32_t entries = 0;
        for (const char c : request.later) {
            entries += r.chars.Has(c) ? 1 : 0;
        }
        const double p = entries / static_cast<double>(request.later.size());
        const auto below = [&](double t) {
            return Log2LowerTail(t, p, r.count) < kLog2OpenMass - share;
        };
        double high = r.count;
        while (!below(high) && high < 1e7) {
            high *= 2;
        }
        double low = high / 2;
        while (high - low > 1) {
            const double mid = std::floor((low + high) / 2);
            (below(mid) ? high : low) = mid;
        }
        positions = std::max(positions, high + 1);
    }
    return positions;
}

double SummedWork(const StringModel& model)
{
    const StringRequest& request = model.Request();
    const auto transitions = static_cast<double>(model.TransitionCount());
    double positions = request.length;
    if (model.RunLimit() == 0) {
        positions = std::min(positions, PositionsUntilMet(request) + TotalCount(request) + 1);
    }
    return transitions * positions;
}

}  // namespace

StringStatistics Analyze(const StringModel& model)
{
    return *AnalyzeWithin(model, HUGE_VAL);
}

std::optional<StringStatistics> AnalyzeWithin(const StringModel& model, double maxWork)
{
    if (const auto counted = AnalyzeByInclusionExclusion(model)) {
        return *counted;
    }
    if (SummedWork(model) > maxWork) {
        return std::nullopt;
    }
    if (model.Uniform()) {
        return AnalyzeUniform(model);
    }
    const std::uint32_t length = model.Request().length;
    const auto& cells = model.Cells();
    // Each transition's step, computed once: a logarithm per transition and
    // position would cost more than the sums themselves.
    std::vector<Step> steps;
    std::vector<std::size_t> firstStep;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        firstStep.push_back(steps.size());
        for (const Transition& t : model.From(s)) {
            steps.push_back(StepOf(t, cells[t.cell].laterWeight, model.LaterEntries()));
        }
    }
    std::vector<Mass> now(model.StateCount()), next(model.StateCount());
    for (const Transition& t : model.Start()) {
        const Cell& cell = cells[t.cell];
        Add(now[t.to], Mass{1, 0, 0}, StepOf(t, cell.firstWeight, model.FirstEntries()));
    }
    // Without a run limit, once every requirement is met all but surely,
    // the rest of the positions are free: they are added in closed form. The
    // mass left out is below 2^-64 of the total, beneath the precision of a
    // long double, and the likeliest password is already among the met ones.
    const bool canFinishEarly = model.RunLimit() == 0;
    const std::uint32_t enoughForLikeliest = TotalCount(model.Request()) + 1;
    std::uint32_t position = 1;
    for (; position < length; ++position) {
        if (canFinishEarly && position >= enoughForLikeliest && now[0].mass > 0) {
            Wide open = 0;
            for (std::size_t s = 1; s < now.size(); ++s) {
                open += now[s].mass;
            }
            if (open < now[0].mass * std::exp2(Wide{kLog2OpenMass})) {
                break;
            }
        }
        std::fill(next.begin(), next.end(), Mass{});
        for (std::size_t s = 0; s < now.size(); ++s) {
            if (now[s].best == kNoWay) {
                continue;
            }
            const Step* step = steps.data() + firstStep[s];
            for (const Transition& t : model.From(s)) {
                Add(next[t.to], now[s], *step++);
            }
        }
        now.swap(next);
    }
    Mass met;
    for (std::size_t s = 0; s < now.size(); ++s) {
        if (model.Accepting(s) && now[s].best != kNoWay) {
            met.mass += now[s].mass;
            met.plog += now[s].plog;
            met.best = std::max(met.best, now[s].best);
        }
    }
    if (met.best == kNoWay) {
        return StringStatistics{};
    }
    if (const std::uint32_t rest = length - position; rest > 0) {
        const FreeStep free = FreePosition(model);
        met.plog += rest * met.mass * free.plog;
        met.best += rest * free.log2Best;
    }
    const Wide log2Mass = std::log2(met.mass);
    return StringStatistics{true, static_cast<double>(log2Mass),
                            static_cast<double>(log2Mass - met.plog / met.mass),
                            static_cast<double>(log2Mass - met.best)};
}

std::vector<std::uint32_t> FewestToMeet(const StringModel& model)
{
    // Breadth first from "everything met" backwards would need the inverse
    // transitions; the needs only ever fall, so relaxing in order of need
    // index (each transition leads to a smaller or equal index) settles all.
    constexpr std::uint32_t kNever = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> fewest(model.NeedStates(), kNever);
    fewest[0] = 0;
    const std::size_t runs = model.StateCount() / model.NeedStates();
    for (std::size_t need = 1; need < model.NeedStates(); ++need) {
        for (std::size_t run = 0; run < runs; ++run) {
            for (const Transition& t : model.From(need * runs + run)) {
                const std::uint32_t after = fewest[model.NeedOf(t.to)];
                if (after != kNever && model.NeedOf(t.to) < need) {
                    fewest[need] = std::min(fewest[need], after + 1);
                }
            }
        }
    }
    return fewest;
}

}  // namespace tarvolin
