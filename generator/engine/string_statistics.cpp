#include "generator/engine/string_statistics.h"

#include "generator/engine/big_uint.h"
#include "generator/engine/cost_model.h"
#include "generator/engine/fixed_bits.h"
#include "generator/engine/portable_math.h"
#include "generator/engine/rank_steps.h"
#include "generator/engine/scaled_double.h"
#include "generator/engine/string_transitions.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <optional>

namespace tarvolin {

namespace {

// Uniform requests under a run limit reach masses far below double's range
// (2^-7000 at length 1024), so their sums run in ScaledDouble, whose bands
// hold them. The weighted sums of the classic options have no run limit:
// their total stays 1, and a state small enough to leave double's range no
// longer changes the figures, so double, faster, holds them. Every figure is
// made of + - * / and the portable logarithms alone, so that each build
// computes the same one.
using Extended = ScaledDouble;
constexpr double kNoWay = -std::numeric_limits<double>::infinity();

// Without a run limit the sums stop once the mass of passwords with some
// requirement still open is below 2^kLog2OpenMass of the total: below the
// precision of a double, so the figures do not change.
constexpr int kLog2OpenMass = -64;

// Inclusion and exclusion is trusted where its sum keeps this share of its
// largest term: its terms' rounding, under 2^-36 of that term in all, then
// moves the figure by under 2^-24 of itself, 10^-7 bit.
constexpr int kLog2TrustedCancellation = -12;

std::uint32_t TotalCount(const StringRequest& request)
{
    return std::accumulate(request.requirements.begin(), request.requirements.end(),
                           std::uint32_t{0},
                           [](std::uint32_t sum, const Requirement& r) { return sum + r.count; });
}

// The sums over the prefixes of a password, position by position, written
// once for both kinds of value. `now` holds each state's value after the
// first character; each later character carries the value of every state a
// password can be in on its way to conforming along its transitions:
// carry(to, from, t, i) for t, the i-th transition of all states in order.
// Stops before a position at which done(now, position) holds; returns the
// positions summed.
template <typename Value, typename Carry, typename Done>
std::uint32_t SumForward(const StringModel& model, const StringTransitions& transitions,
                         std::vector<Value>& now, Carry&& carry, Done&& done)
{
    const std::uint32_t length = model.Request().length;
    std::vector<Value> next(now.size());
    std::uint32_t position = 1;
    for (; position < length && !done(now, position); ++position) {
        std::fill(next.begin(), next.end(), Value{});
        std::size_t index = 0;
        for (std::size_t s = 0; s < now.size(); ++s) {
            const auto from = transitions.From(s);
            if (model.Live(s, position)) {
                for (std::size_t k = 0; k < from.size(); ++k) {
                    carry(next[from[k].to], now[s], from[k], index + k);
                }
            }
            index += from.size();
        }
        now.swap(next);
    }
    return position;
}

// Uniform requests whose requirements each ask for one character, counted by
// inclusion and exclusion: the strings that avoid the requirements of each
// subset, signed by its size. Each term is a power, or under a run limit a
// short recurrence over the run, so the cost is 2^requirements terms however
// long the password. The terms cancel where few strings conform; then the
// sum in doubles is not trusted, and it is made again in exact integers
// where that is cheap.
constexpr std::size_t kMaxInclusionExclusion = 12;

// The chance that `length` independent uniform draws from k of `all`
// characters hold no run longer than `limit` (0: no limit).
Extended NoLongRuns(std::size_t k, std::size_t all, std::uint32_t length, std::uint32_t limit)
{
    const double p = static_cast<double>(k) / static_cast<double>(all);
    if (limit == 0 || k == 0) {
        // p^length by squaring.
        Extended power(1.0);
        Extended square(p);
        for (std::uint32_t n = length; n > 0; n >>= 1) {
            if ((n & 1u) != 0) {
                power = power * square;
            }
            square = square * square;
        }
        return power;
    }
    // ending[r]: the mass of prefixes whose last run is r + 1 long.
    const double same = 1 / static_cast<double>(all);
    const double other = static_cast<double>(k - 1) / static_cast<double>(all);
    std::vector<Extended> ending(limit);
    ending[0] = Extended(p);
    for (std::uint32_t n = 1; n < length; ++n) {
        const Extended total = std::accumulate(ending.begin(), ending.end(), Extended{});
        for (std::size_t r = limit; r-- > 1;) {
            ending[r] = ending[r - 1] * same;
        }
        ending[0] = total * other;
    }
    return std::accumulate(ending.begin(), ending.end(), Extended{});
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

// The count of strings of `length` characters, each one of k, that hold no
// run longer than `limit` (0: no limit), into `out`, wide enough for
// k^length. Under a limit the strings are kept by the length of their last
// run, in a ring, with their total S in `out`: a new character that differs
// from the last gives S (k - 1) strings with a run of 1, and one that repeats
// it lengthens every run but drops the strings whose run is `limit`, so S
// becomes S k less those.
void CountNoLongRuns(std::uint32_t k, std::uint32_t length, std::uint32_t limit, Limbs out)
{
    const std::size_t size = out.size();
    std::fill(out.begin(), out.end(), 0);
    out[0] = k;
    std::vector<std::uint32_t> product(size, 0);
    std::vector<std::uint32_t> ring(limit > 0 ? size * limit : 0, 0);
    const auto slot = [&](std::size_t i) { return Limbs(ring.data() + i * size, size); };
    if (limit > 0) {
        slot(0)[0] = k;
    }
    std::size_t head = 0;
    for (std::uint32_t n = 1; n < length && k > 0; ++n) {
        SetMultiple(product, out.first(size - 1), k);
        if (limit > 0) {
            head = (head + limit - 1) % limit;
            Subtract(product, slot(head));
            SetMultiple(slot(head), out.first(size - 1), k - 1);
        }
        std::copy(product.begin(), product.end(), out.begin());
    }
}

// The limb operations beyond which the exact sum is not tried.
constexpr std::uint64_t kMaxExactWork = 4'000'000;

// The inclusion and exclusion in exact integers, for where its terms cancel
// too far for doubles: sign[k] is the signed number of subsets whose
// avoidance leaves k of the `all` characters. Nothing when it would take more
// than kMaxExactWork.
std::optional<StringStatistics> CountExactly(const std::vector<std::int64_t>& sign,
                                             std::uint32_t all, std::uint32_t length,
                                             std::uint32_t limit, AnalysisSpent& spent)
{
    const std::size_t size =
        std::size_t{length} * static_cast<std::size_t>(std::bit_width(all)) / kLimbBits + 2;
    const auto terms = static_cast<std::uint64_t>(
        std::count_if(sign.begin(), sign.end(), [](std::int64_t c) { return c != 0; }));
    const std::uint64_t work = SaturatingMultiply(SaturatingMultiply(terms, length), size);
    if (work > kMaxExactWork) {
        return std::nullopt;
    }
    spent.limbOperations = SaturatingAdd(spent.limbOperations, work);
    std::vector<std::uint32_t> term(size), plus(size + 1), minus(size + 1);
    for (std::uint32_t k = 0; k < sign.size(); ++k) {
        if (sign[k] != 0) {
            CountNoLongRuns(k, length, limit, term);
            AddMultiple(sign[k] > 0 ? Limbs(plus) : Limbs(minus), term,
                        static_cast<std::uint32_t>(sign[k] > 0 ? sign[k] : -sign[k]));
        }
    }
    if (Compare(plus, minus) <= 0) {
        return StringStatistics{};
    }
    Subtract(plus, minus);
    const double bits = Log2Down(plus).ToDouble();
    return StringStatistics{true, bits - length * Log2(static_cast<double>(all)), bits, bits};
}

std::optional<StringStatistics> AnalyzeByInclusionExclusion(const StringModel& model,
                                                            AnalysisSpent& spent)
{
    if (!ClosedFormApplies(model)) {
        return std::nullopt;
    }
    const StringRequest& request = model.Request();
    const std::size_t n = request.requirements.size();
    const CharSet all(request.later.empty() ? request.first : request.later);
    // A term depends only on how many characters the subset leaves: the
    // subsets are tallied by that, each signed by its size.
    std::vector<std::int64_t> sign(all.Size() + 1, 0);
    std::vector<bool> left(all.Size() + 1, false);
    ForEachSignedSubset((1u << n) - 1, [&](std::uint32_t subset, int signOfSubset) {
        CharSet avoided;
        for (std::size_t j = 0; j < n; ++j) {
            if ((subset >> j & 1u) != 0) {
                avoided |= request.requirements[j].chars;
            }
        }
        const std::size_t k = (all - avoided).Size();
        sign[k] += signOfSubset;
        left[k] = true;
    });
    // The subsets and each term's recurrence (or its squarings), weighed as
    // transitions of the sums.
    const std::uint32_t limit = model.MaxConsecutive();
    const std::uint64_t perTerm =
        limit == 0 ? 64 : SaturatingMultiply(request.length, std::uint64_t{limit} + 1);
    spent.transitions = SaturatingAdd(spent.transitions, std::uint64_t{2 * n} << n);
    Extended sum;
    Extended largest;
    for (std::size_t k = 0; k < sign.size(); ++k) {
        if (left[k]) {
            spent.transitions = SaturatingAdd(spent.transitions, perTerm);
            const Extended term = NoLongRuns(k, all.Size(), request.length, limit);
            sum += term * static_cast<double>(sign[k]);
            largest = std::max(largest, term);
        }
    }
    if (!sum.Positive() || !(largest * PowerOfTwo(kLog2TrustedCancellation) < sum)) {
        return CountExactly(sign, static_cast<std::uint32_t>(all.Size()), request.length, limit,
                            spent);
    }
    const double log2Met = sum.Log2();
    const double bits = log2Met + request.length * Log2(static_cast<double>(all.Size()));
    return StringStatistics{true, log2Met, bits, bits};
}

// Whether the mass of the prefixes with a requirement still open is below
// 2^kLog2OpenMass of the met ones' (state 0), given each state's mass.
bool IsPositive(double x)
{
    return x > 0;
}

bool IsPositive(const Extended& x)
{
    return x.Positive();
}

template <typename Value, typename MassOf>
bool OpenMassNegligible(const std::vector<Value>& now, MassOf&& massOf)
{
    const auto met = massOf(now[0]);
    if (!IsPositive(met)) {
        return false;
    }
    decltype(massOf(now[0])) open{};
    for (std::size_t s = 1; s < now.size(); ++s) {
        open += massOf(now[s]);
    }
    return open < met * PowerOfTwo(kLog2OpenMass);
}

// Where every conforming password is equally likely, both entropies are
// log2 of their number, and only the masses need summing: a third of the work.
StringStatistics AnalyzeUniform(const StringModel& model)
{
    const std::uint32_t length = model.Request().length;
    const StringTransitions transitions(model);
    std::vector<Extended> now(model.StateCount());
    for (const Transition& t : transitions.Start()) {
        now[t.to] += Extended(t.weight / static_cast<double>(model.FirstEntries()));
    }
    // A transition's share of the table, from its weight as it is carried:
    // an array of the shares would cost more in memory than it saves.
    const double perEntry = 1 / static_cast<double>(model.LaterEntries());
    const bool canFinishEarly = model.MaxConsecutive() == 0;
    SumForward(
        model, transitions, now,
        [perEntry](Extended& to, const Extended& from, const Transition& t, std::size_t) {
            to += from * (t.weight * perEntry);
        },
        [&](const std::vector<Extended>& masses, std::uint32_t) {
            return canFinishEarly && OpenMassNegligible(masses, [](Extended m) { return m; });
        });
    Extended met;
    for (std::size_t s = 0; s < now.size(); ++s) {
        if (model.Accepting(s)) {
            met += now[s];
        }
    }
    if (!met.Positive()) {
        return {};
    }
    const double weight = model.Cells().front().laterWeight;
    const double log2Met = met.Log2();
    const double bits = log2Met + Log2(model.FirstEntries() / weight) +
                        (length - 1) * Log2(model.LaterEntries() / weight);
    return {true, log2Met, bits, bits};
}

// Over the prefixes that reach a state: their total probability (mass), the
// sum of p log2 p (plog) and the log2 of the likeliest one (best). The
// probabilities are those of independent draws from the tables.
struct Mass {
    double mass = 0;
    double plog = 0;
    double best = kNoWay;
};

struct Step {
    double factor;  // the transition's share of the table
    double log2P;   // log2 of one of its characters' probability
};

Step StepOf(const Transition& t, std::uint32_t weight, std::uint32_t entries)
{
    const double e = entries;
    return {t.weight / e, Log2(weight / e)};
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
    double plog;
    double log2Best;
};

FreeStep FreePosition(const StringModel& model)
{
    double plog = 0;
    double best = kNoWay;
    const double e = model.LaterEntries();
    for (const Cell& cell : model.Cells()) {
        if (cell.laterWeight > 0) {
            const double p = cell.laterWeight / e;
            plog += static_cast<double>(cell.chars.size()) * p * Log2(p);
            best = std::max(best, Log2(p));
        }
    }
    return {plog, best};
}

// The met prefixes' masses together.
Mass MetMass(const StringModel& model, const std::vector<Mass>& now)
{
    Mass met;
    for (std::size_t s = 0; s < now.size(); ++s) {
        if (model.Accepting(s) && now[s].best != kNoWay) {
            met.mass += now[s].mass;
            met.plog += now[s].plog;
            met.best = std::max(met.best, now[s].best);
        }
    }
    return met;
}

// Weighted tables (the classic options' case folding): masses, p log2 p and
// the likeliest prefix summed together.
StringStatistics AnalyzeWeighted(const StringModel& model)
{
    const std::uint32_t length = model.Request().length;
    const auto& cells = model.Cells();
    // Each transition's step, computed once: a logarithm per transition and
    // position would cost more than the sums themselves.
    const StringTransitions transitions(model);
    std::vector<Step> steps;
    steps.reserve(model.TransitionCount());
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        for (const Transition& t : transitions.From(s)) {
            steps.push_back(StepOf(t, cells[t.cell].laterWeight, model.LaterEntries()));
        }
    }
    std::vector<Mass> now(model.StateCount());
    for (const Transition& t : transitions.Start()) {
        const Cell& cell = cells[t.cell];
        Add(now[t.to], Mass{1, 0, 0}, StepOf(t, cell.firstWeight, model.FirstEntries()));
    }
    // Without a run limit, once every requirement is met all but surely,
    // the rest of the positions are free: they are added in closed form. The
    // mass left out is below 2^-64 of the total, beneath the precision of a
    // double, and the likeliest password is already among the met ones.
    const bool canFinishEarly = model.MaxConsecutive() == 0;
    const std::uint32_t enoughForLikeliest = TotalCount(model.Request()) + 1;
    const std::uint32_t summed = SumForward(
        model, transitions, now,
        [&steps](Mass& to, const Mass& from, const Transition&, std::size_t i) {
            if (from.best != kNoWay) {
                Add(to, from, steps[i]);
            }
        },
        [&](const std::vector<Mass>& masses, std::uint32_t position) {
            return canFinishEarly && position >= enoughForLikeliest &&
                   OpenMassNegligible(masses, [](const Mass& m) { return m.mass; });
        });
    Mass met = MetMass(model, now);
    if (met.best == kNoWay) {
        return StringStatistics{};
    }
    if (const std::uint32_t rest = length - summed; rest > 0) {
        const FreeStep free = FreePosition(model);
        met.plog += rest * met.mass * free.plog;
        met.best += rest * free.log2Best;
    }
    const double log2Mass = Log2(met.mass);
    return StringStatistics{true, log2Mass, log2Mass - met.plog / met.mass, log2Mass - met.best};
}

// log2 of the chance that t independent draws, each in the set of `in` of
// `all` entries, fall in it fewer than c times: the binomial's lower tail,
// its terms C(t, k) p^k q^(t - k) built up in logarithms.
double Log2LowerTail(std::uint64_t t, std::uint32_t in, std::uint32_t all, std::uint32_t c)
{
    if (in == 0) {
        return 0;
    }
    if (in == all) {
        return t >= c ? kNoWay : 0;
    }
    const double log2P = Log2(in / static_cast<double>(all));
    const double log2Q = Log2((all - in) / static_cast<double>(all));
    double log2Choose = 0;  // log2 C(t, k)
    double sum = 0;
    for (std::uint32_t k = 0; k < c && k <= t; ++k) {
        sum += Exp2(log2Choose + k * log2P + static_cast<double>(t - k) * log2Q);
        log2Choose += Log2(static_cast<double>(t - k) / (k + 1.0));
    }
    return Log2(sum);
}

// Positions after which the open mass falls below 2^kLog2OpenMass of the
// total: by the union bound, once every requirement's lower tail is below it
// over the requirements' number.
std::uint64_t PositionsUntilMet(const StringRequest& request)
{
    constexpr std::uint64_t kMostPositions = 10'000'000;
    const double share =
        Log2(static_cast<double>(std::max<std::size_t>(request.requirements.size(), 1)));
    std::uint64_t positions = 1;
    for (const Requirement& r : request.requirements) {
        std::uint32_t entries = 0;
        for (const char c : request.later) {
            entries += r.chars.Has(c) ? 1 : 0;
        }
        const auto all = static_cast<std::uint32_t>(request.later.size());
        const auto below = [&](std::uint64_t t) {
            return Log2LowerTail(t, entries, all, r.count) < kLog2OpenMass - share;
        };
        std::uint64_t high = r.count;
        while (!below(high) && high < kMostPositions) {
            high *= 2;
        }
        std::uint64_t low = high / 2;
        while (high - low > 1) {
            const std::uint64_t mid = low + (high - low) / 2;
            (below(mid) ? high : low) = mid;
        }
        positions = std::max(positions, high + 1);
    }
    return positions;
}

// The most terms PositionsUntilMet sums: each requirement's search tries at
// most twice as many positions as it doubles, each a tail of count terms.
std::uint64_t TailTerms(const StringRequest& request)
{
    constexpr std::uint64_t kMostTries = 2 * 24;  // 2^24 passes kMostPositions
    std::uint64_t terms = 0;
    for (const Requirement& r : request.requirements) {
        terms = SaturatingAdd(terms, kMostTries * r.count);
    }
    return terms;
}

}  // namespace

StringStatistics Analyze(const StringModel& model)
{
    AnalysisSpent spent;
    return *AnalyzeWithin(model, kManyOperations, spent);
}

std::uint64_t AnalysisWork(const StringModel& model)
{
    const StringRequest& request = model.Request();
    std::uint64_t positions = request.length;
    if (model.MaxConsecutive() == 0) {
        positions = std::min(positions, PositionsUntilMet(request) + TotalCount(request) + 1);
    }
    // The sums carry a state at each position from 1 below `positions` at
    // which it is live.
    const auto last = static_cast<std::uint32_t>(positions) - 1;
    std::uint64_t work = 0;
    for (std::size_t s = 0; s < model.StateCount(); ++s) {
        const std::uint32_t reach = model.FewestToReach(s);
        const std::uint32_t meet = model.FewestToMeet(model.NeedOf(s));
        if (reach == StringModel::kNever || meet > request.length) {
            continue;
        }
        const std::uint32_t until = std::min(last, request.length - meet);
        if (until >= reach) {
            work = SaturatingAdd(
                work, SaturatingMultiply(model.TransitionCountFrom(s), until - reach + 1));
        }
    }
    return work;
}

namespace {

// A run limit that draws from uniform tables break too rarely to show in any
// figure: the statistics of the request without it, whose sums are far
// shorter. A run longer than `limit` starts at one of length - limit
// positions, and the limit + 1 characters from there are one character with
// a chance of at most p^limit, p the share of one character in `later`; so
// draws break the limit with a chance of at most (length - limit) p^limit,
// and of the passwords that meet the requirements a share of at most that
// over the chance of meeting them. Uniform tables only: there both
// entropies are log2 of the count, which a share e below 2^kLog2NegligibleRuns
// lowers by at most 1.45 e, under 2^-47 bit: far below the hundredth of a
// bit that figures are given to.
constexpr int kLog2NegligibleRuns = -48;

std::optional<StringStatistics> WithRunsNegligible(const StringModel& model, std::uint64_t maxWork,
                                                   AnalysisSpent& spent)
{
    if (model.MaxConsecutive() == 0 || !model.Uniform()) {
        return std::nullopt;
    }
    StringRequest unlimited = model.Request();
    unlimited.maxConsecutive = 0;
    const StringModel unlimitedModel(unlimited);
    spent.states = SaturatingAdd(spent.states, unlimitedModel.StateCount());
    const std::optional<StringStatistics> stats = AnalyzeWithin(unlimitedModel, maxWork, spent);
    if (!stats || !stats->satisfiable) {
        return std::nullopt;
    }
    // The bound above, bounded above again in fixed point: each logarithm
    // rounded the way that can only raise it.
    const auto log2Up = [](std::uint32_t x) { return Log2Up(ConstLimbs(&x, 1)); };
    const auto log2Down = [](std::uint32_t x) { return Log2Down(ConstLimbs(&x, 1)); };
    const std::uint32_t limit = model.MaxConsecutive();
    const FixedBits log2Broken = log2Up(model.Request().length - limit) +
                                 Times(log2Up(model.Cells().front().laterWeight), limit) -
                                 Times(log2Down(model.LaterEntries()), limit) -
                                 FixedBits::FromDouble(stats->log2Conforming);
    if (!(log2Broken < FixedBits{kLog2NegligibleRuns, 0})) {
        return std::nullopt;
    }
    return stats;
}

}  // namespace

std::optional<StringStatistics> AnalyzeWithin(const StringModel& model, std::uint64_t maxWork,
                                              AnalysisSpent& spent)
{
    if (const auto counted = AnalyzeByInclusionExclusion(model, spent)) {
        return *counted;
    }
    if (const auto relaxed = WithRunsNegligible(model, maxWork, spent)) {
        return *relaxed;
    }
    const std::uint64_t work = AnalysisWork(model);
    if (model.MaxConsecutive() == 0) {
        spent.tailTerms = SaturatingAdd(spent.tailTerms, TailTerms(model.Request()));
    }
    if (work > maxWork) {
        return std::nullopt;
    }
    spent.transitions = SaturatingAdd(spent.transitions, work);
    return model.Uniform() ? AnalyzeUniform(model) : AnalyzeWeighted(model);
}

}  // namespace tarvolin
