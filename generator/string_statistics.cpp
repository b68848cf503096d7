#include "generator/string_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace tarvolin {

namespace {

using Real = long double;
constexpr Real kNoWay = -std::numeric_limits<Real>::infinity();

// Over the prefixes that reach a state: their total probability (mass), the
// sum of p log2 p (plog) and the log2 of the likeliest one (best). The
// probabilities are those of independent draws from the tables; extended
// precision keeps the mass of a tight request (2^-7000 at length 1024) in range.
struct Mass {
    Real mass = 0;
    Real plog = 0;
    Real best = kNoWay;
};

struct Step {
    Real factor;  // the transition's share of the table
    Real log2P;   // log2 of one of its characters' probability
};

Step StepOf(const Transition& t, std::uint32_t weight, std::uint32_t entries)
{
    const Real e = entries;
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
    Real plog;
    Real log2Best;
};

FreeStep FreePosition(const StringModel& model)
{
    Real plog = 0;
    Real best = kNoWay;
    const Real e = model.LaterEntries();
    for (const Cell& cell : model.Cells()) {
        if (cell.laterWeight > 0) {
            const Real p = cell.laterWeight / e;
            plog += cell.chars.size() * p * std::log2(p);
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
            if (open < now[0] * std::ldexp(Real{1}, -80)) {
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

}  // namespace

StringStatistics Analyze(const StringModel& model)
{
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
    // mass left out is below 2^-80 of the total, beneath the precision of a
    // long double, and the likeliest password is already among the met ones.
    const bool canFinishEarly = model.RunLimit() == 0;
    const std::uint32_t enoughForLikeliest = TotalCount(model.Request()) + 1;
    std::uint32_t position = 1;
    for (; position < length; ++position) {
        if (canFinishEarly && position >= enoughForLikeliest && now[0].mass > 0) {
            Real open = 0;
            for (std::size_t s = 1; s < now.size(); ++s) {
                open += now[s].mass;
            }
            if (open < now[0].mass * std::ldexp(Real{1}, -80)) {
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
        return {};
    }
    if (const std::uint32_t rest = length - position; rest > 0) {
        const FreeStep free = FreePosition(model);
        met.plog += rest * met.mass * free.plog;
        met.best += rest * free.log2Best;
    }
    const Real log2Mass = std::log2(met.mass);
    return {true, static_cast<double>(log2Mass),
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
