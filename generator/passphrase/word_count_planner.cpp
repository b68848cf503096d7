#include "generator/passphrase/word_count_planner.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "generator/engine/cost_model.h"
#include "generator/engine/fixed_bits.h"
#include "generator/engine/portable_math.h"
#include "generator/engine/rank_steps.h"
#include "generator/engine/string_sampler.h"

namespace tarvolin {

namespace {

using P = PassphraseProblem;

constexpr std::uint32_t kNoStart = UINT32_MAX;

std::vector<std::uint32_t> MeetsOf(const std::vector<TokenTally>& tallies)
{
    std::vector<std::uint32_t> meets;
    meets.reserve(tallies.size());
    for (const TokenTally& t : tallies) {
        meets.push_back(t.meets);
    }
    return meets;
}

// The fewest and the most characters that `words` words can take.
struct Extent {
    std::uint64_t shortest;
    std::uint64_t longest;
};

Extent ExtentOf(const PhraseTables& model, std::uint32_t words)
{
    const std::uint64_t gaps = words - 1;
    return {words * std::uint64_t{model.words.minLength} + gaps * model.separators.minLength,
            words * std::uint64_t{model.words.maxLength} + gaps * model.separators.maxLength};
}

// The length rule of `words` words: tracked only where the rules' range
// cuts into the lengths that the tokens can make.
LengthRule LengthFor(const PassphraseRequest& request, const PhraseTables& model,
                     std::uint32_t words)
{
    LengthRule rule;
    if (!request.rules) {
        return rule;
    }
    const auto [shortest, longest] = ExtentOf(model, words);
    const auto& max = request.rules->maxLength;
    const std::uint32_t min = request.rules->minLength.value_or(0);
    rule.hasMax = max && longest > *max;
    const bool needsMin = min > shortest;
    if (!rule.hasMax && !needsMin) {
        return rule;
    }
    rule.tracked = true;
    rule.min = needsMin ? min : 0;
    rule.cap = rule.hasMax ? *max : rule.min;
    return rule;
}

// Why no passphrase of `words` words meets the request.
PassphraseProblem Unmet(const PassphraseRequest& request, const PhraseTables& model,
                        std::uint32_t words)
{
    PassphraseProblem p = Problem(PassphraseProblem::NoPassphrase, words);
    if (request.rules) {
        const auto [shortest, longest] = ExtentOf(model, words);
        if (request.rules->maxLength && shortest > *request.rules->maxLength) {
            p.kind = PassphraseProblem::TooLong;
            p.length = static_cast<std::uint32_t>(shortest);
            p.limit = *request.rules->maxLength;
        } else if (request.rules->minLength && longest < *request.rules->minLength) {
            p.kind = PassphraseProblem::TooShort;
            p.length = static_cast<std::uint32_t>(longest);
            p.limit = *request.rules->minLength;
        }
    }
    return p;
}

// The half that stands between the tokens of a sequence drawn apart: one
// empty token, which changes no state.
void FillGaps(TokenHalf& gaps, std::uint32_t needStates)
{
    gaps = TokenHalf{};
    gaps.tokens.push_back("");
    TokenClass c;
    c.members = {0};
    c.needNext.resize(needStates);
    std::iota(c.needNext.begin(), c.needNext.end(), 0u);
    c.runNext = {0};
    gaps.classes.push_back(std::move(c));
}

// n log2 n times `percent`, the logarithm in fixed point (Log2Down's 64
// fractional bits, the same on every build), n above zero.
BigCount Weighed(const BigCount& n, std::uint32_t percent)
{
    const FixedBits bits = Log2Down(n);
    const auto whole = static_cast<std::uint64_t>(bits.whole);
    const std::uint32_t log[] = {
        static_cast<std::uint32_t>(bits.fraction), static_cast<std::uint32_t>(bits.fraction >> 32),
        static_cast<std::uint32_t>(whole), static_cast<std::uint32_t>(whole >> 32)};
    BigCount weighed = Product(n, log);
    weighed.push_back(0);
    MultiplyBy(weighed, percent);
    return weighed;
}

}  // namespace

PassphraseProblem Problem(PassphraseProblem::Kind kind, std::uint32_t words)
{
    PassphraseProblem p;
    p.kind = kind;
    p.words = words;
    // Unless said otherwise, the limit passed is the time bound.
    if (kind == PassphraseProblem::TooComplex) {
        p.passed = PassphraseProblem::Limit::Time;
        p.limit = kPasswordBoundMs;
    }
    return p;
}

bool MetBy(const std::vector<TokenTally>& tallies, std::size_t r)
{
    return std::any_of(tallies.begin(), tallies.end(),
                       [r](const TokenTally& t) { return (t.meets >> r & 1) != 0; });
}

// Whether the words and the separators can be drawn apart, as two sequences
// counted on their own: when no requirement is met by both, and neither a
// length range nor a run across a gap ties one to the other. Their counts
// then multiply, and so do their tables' sizes rather than their states.
bool DrawnApart(const PassphraseRequest& request, const std::vector<TokenTally>& words,
                const std::vector<TokenTally>& separators, const RunChars& runs)
{
    std::uint32_t byWords = 0;
    std::uint32_t bySeparators = 0;
    for (const TokenTally& t : words) {
        byWords |= t.meets;
    }
    for (const TokenTally& t : separators) {
        bySeparators |= t.meets;
    }
    const bool lengths = request.rules && (request.rules->minLength || request.rules->maxLength);
    return (byWords & bySeparators) == 0 && !lengths && runs.States() == 1;
}

bool CountedInTurn(const TokenHalf& separators, const RunChars& runs)
{
    return separators.minLength == separators.maxLength && runs.States() == 1;
}

std::uint32_t ChooseTracked(const std::vector<BigCount>& avoiding)
{
    const auto all = static_cast<std::uint32_t>(avoiding.size() - 1);
    const BigCount ideal = Meeting(avoiding, all);
    const std::uint32_t one[] = {1};
    if (Compare(ideal, one) <= 0) {
        return all;
    }
    const BigCount idealWeighed = Weighed(ideal, 100 + kMaxExtraRandomnessPercent);
    // Those that a free draw misses least often first.
    std::vector<std::uint32_t> order;
    for (std::uint32_t r = 0; (std::uint32_t{1} << r) <= all; ++r) {
        order.push_back(r);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        return Compare(avoiding[std::uint32_t{1} << x], avoiding[std::uint32_t{1} << y]) < 0;
    });
    std::uint32_t tracked = all;
    for (const std::uint32_t r : order) {
        const std::uint32_t fewer = tracked & ~(std::uint32_t{1} << r);
        // A draw takes about log2 of what it draws from, and it is kept once
        // in so many draws as that exceeds what meets everything.
        if (Compare(Weighed(Meeting(avoiding, fewer), 100), idealWeighed) <= 0) {
            tracked = fewer;
        }
    }
    return tracked;
}

Prepared WordCountPlanner::PlanWords(std::uint32_t words)
{
    Option o = OptionAt(words);
    if (!o.affordable) {
        return Problem(P::TooComplex);
    }
    if (IsZero(o.total)) {
        return Unmet(request_, *model_, words);
    }
    return Take(words, std::move(o));
}

// The fewest words that reach the target, none below the count that the
// tokens reach with no rule at all; else the most that any count reaches.
Prepared WordCountPlanner::Search()
{
    // A bound above each word and gap's bits, so that no count is skipped
    // that could reach the target.
    const auto bitsAbove = [](std::size_t tokens) {
        const std::uint32_t n[] = {static_cast<std::uint32_t>(tokens)};
        return tokens == 0 ? FixedBits{} : Log2Up(n);
    };
    const FixedBits free = bitsAbove(model_->words.tokens.size());
    const FixedBits gap = bitsAbove(model_->separators.tokens.size());
    std::uint32_t from = 1;
    while (from < kMaxPassphraseWords &&
           Times(free, from) + Times(gap, from - 1) < request_.targetBits) {
        ++from;
    }
    BigCount best;
    std::uint32_t bestWords = 0;
    bool refusedAny = false;
    const auto tryWords = [&](std::uint32_t words) {
        Option o = OptionAt(words);
        refusedAny = refusedAny || !o.affordable;
        if (!IsZero(o.total) && Compare(o.total, best) > 0) {
            best = o.total;
            bestWords = words;
        }
        return o;
    };
    for (std::uint32_t words = from; words <= kMaxPassphraseWords; ++words) {
        if (Option o = tryWords(words);
            !IsZero(o.total) && Log2Down(o.total) >= request_.targetBits) {
            return Take(words, std::move(o));
        }
    }
    for (std::uint32_t words = 1; words < from; ++words) {
        tryWords(words);
    }
    if (bestWords == 0) {
        if (refusedAny) {
            return Problem(P::TooComplex);
        }
        return Unmet(request_, *model_,
                     request_.rules && request_.rules->maxLength ? 1 : kMaxPassphraseWords);
    }
    P p = Problem(P::BitsUnreachable, bestWords);
    p.bits = Log2Down(best).ToDouble();
    return p;
}

WordCountPlanner::Option WordCountPlanner::OptionAt(std::uint32_t words)
{
    Option o;
    if (totalled_) {
        o.avoiding = AvoidingTotals(wordTallies_, separatorTallies_, words, requirements_.size(),
                                    window_, CostModel::kPhraseTotalsOperation.Within(budget_));
        if (!o.avoiding.empty()) {
            o.total = Meeting(o.avoiding, all_);
            return o;
        }
    }
    if (apart_) {
        return ApartAt(words);
    }
    // Found past the limits with no classes, a table of both is not built.
    if (inTurn_ && !JointCanFit(words)) {
        return InTurnAt(words);
    }
    ClassifyFor(all_);
    if (!Reachable(words)) {
        return o;
    }
    if (!AffordableAt(words)) {
        if (inTurn_) {
            return InTurnAt(words);
        }
        o.affordable = false;
        return o;
    }
    o.counts.emplace(shape_);
    o.total.assign(o.counts->Total().begin(), o.counts->Total().end());
    return o;
}

// The words' sequence and the separators' apart, each with a table of the
// requirements that its own tokens meet.
WordCountPlanner::Option WordCountPlanner::ApartAt(std::uint32_t words)
{
    ClassifyApart();
    Option o;
    const PhraseModel wordShape{
        &model_->words, &model_->wordGaps, {}, wordTracked_.states, 1, words, false};
    const PhraseModel separatorShape{&model_->separators,
                                     &model_->separatorGaps,
                                     {},
                                     separatorTracked_.states,
                                     1,
                                     words - 1,
                                     false};
    tableOperations_ = SaturatingAdd(PhraseCounts::Estimate(wordShape),
                                     words > 1 ? PhraseCounts::Estimate(separatorShape) : 0);
    if (!WithinBudget(tableOperations_)) {
        o.affordable = false;
        return o;
    }
    o.counts.emplace(wordShape);
    o.total.assign(o.counts->Total().begin(), o.counts->Total().end());
    if (words > 1) {
        o.separatorCounts.emplace(separatorShape);
        o.total = Product(o.total, o.separatorCounts->Total());
    }
    return o;
}

// The words' sequence first, ending in the separators' counts from where
// the words leave the requirements that both meet: every pair of a words'
// and a separators' sequence is one rank of the words' table. With no
// length range, drawn whatever the estimate, as the tables of each half are
// within the limits of their combinations.
WordCountPlanner::Option WordCountPlanner::InTurnAt(std::uint32_t words)
{
    ClassifyApart();
    Option o;
    const std::optional<LengthRule> length = WordsLengthFor(words);
    if (!length) {
        return o;
    }
    const PhraseModel wordShape{
        &model_->words, &model_->wordGaps, *length, wordTracked_.states, 1, words, false};
    if (words == 1) {
        tableOperations_ = PhraseCounts::Estimate(wordShape);
        if (length->tracked && !WithinBudget(tableOperations_)) {
            o.affordable = false;
            return o;
        }
        o.counts.emplace(wordShape);
        o.total = o.counts->CountFrom(0);
        return o;
    }
    const PhraseModel separatorShape{&model_->separators,
                                     &model_->separatorGaps,
                                     {},
                                     separatorTracked_.states,
                                     1,
                                     words - 1,
                                     false};
    o.separatorCounts.emplace(separatorShape);
    o.separatorsStart = SeparatorsStart();
    std::vector<BigCount> ends(wordTracked_.states, BigCount{0});
    std::size_t endBits = 0;
    for (std::uint32_t e = 0; e < ends.size(); ++e) {
        if (o.separatorsStart[e] != kNoStart) {
            ends[e] = o.separatorCounts->CountFrom(o.separatorsStart[e]);
            endBits = std::max(endBits, BitLength(ends[e]));
        }
    }
    tableOperations_ = SaturatingAdd(PhraseCounts::Estimate(separatorShape),
                                     PhraseCounts::Estimate(wordShape, endBits));
    // A length range multiplies the words' states by its width: that is held
    // to the budget like a table of both.
    if (length->tracked && !WithinBudget(tableOperations_)) {
        o.affordable = false;
        return o;
    }
    o.counts.emplace(wordShape, std::move(ends));
    o.total.assign(o.counts->Total().begin(), o.counts->Total().end());
    return o;
}

// In turn, the length rule of the words alone: the separators take one
// length each, so the same characters in all, taken off the rules' range.
// Nothing when the range leaves no room for the words.
std::optional<LengthRule> WordCountPlanner::WordsLengthFor(std::uint32_t words) const
{
    LengthRule rule = LengthFor(request_, *model_, words);
    const std::uint64_t gaps = std::uint64_t{words - 1} * model_->separators.minLength;
    if (!rule.tracked) {
        return rule;
    }
    if (rule.cap < gaps) {
        return std::nullopt;
    }
    rule.min = rule.min > gaps ? static_cast<std::uint32_t>(rule.min - gaps) : 0;
    rule.cap = static_cast<std::uint32_t>(rule.cap - gaps);
    return rule;
}

// Per state of the words' counts at their end, the state of the
// separators' counts that it leaves: the counts of the requirements both
// meet carried over, the others at none. kNoStart where a requirement that
// only the words meet is not met.
std::vector<std::uint32_t> WordCountPlanner::SeparatorsStart() const
{
    const Tracked& from = wordTracked_;
    const Tracked& to = separatorTracked_;
    std::vector<std::uint32_t> start(from.states, 0);
    for (std::uint32_t e = 0; e < start.size(); ++e) {
        for (std::size_t j = 0; j < from.kept.size() && start[e] != kNoStart; ++j) {
            const std::uint32_t r = from.kept[j];
            const std::uint32_t count = requirements_[r].count;
            const std::uint32_t have = e / from.strides[j] % (count + 1);
            const auto at = std::find(to.kept.begin(), to.kept.end(), r);
            if (at != to.kept.end()) {
                start[e] += have * to.strides[static_cast<std::size_t>(at - to.kept.begin())];
            } else if (have < count) {
                start[e] = kNoStart;
            }
        }
    }
    return start;
}

void WordCountPlanner::ClassifyApart()
{
    if (classifiedApart_) {
        return;
    }
    const auto classify = [&](TokenHalf& half, const std::vector<TokenTally>& tallies,
                              TokenHalf& gaps, Tracked& tracked) {
        tracked = Tracked{};
        for (std::uint32_t r = 0; r < requirements_.size(); ++r) {
            if (MetBy(tallies, r)) {
                tracked.kept.push_back(r);
                tracked.strides.push_back(tracked.states);
                tracked.states *= requirements_[r].count + 1;
            }
        }
        Classify(half, tallies, requirements_, tracked.kept, tracked.strides, tracked.states,
                 runs_);
        FillGaps(gaps, tracked.states);
    };
    classify(model_->words, wordTallies_, model_->wordGaps, wordTracked_);
    classify(model_->separators, separatorTallies_, model_->separatorGaps, separatorTracked_);
    classifiedApart_ = true;
    classifiedFor_.reset();
}

// Takes `words` words: their tables, built now if only totals were.
Prepared WordCountPlanner::Take(std::uint32_t words, Option o)
{
    if (!o.counts) {
        const std::uint32_t tracked = ChooseTracked(o.avoiding);
        ClassifyFor(tracked);
        if (!AffordableAt(words)) {
            return Problem(P::TooComplex);
        }
        o.counts.emplace(shape_);
        model_->checkedAfter = all_ & ~tracked;
        if (model_->checkedAfter != 0) {
            model_->wordMeets = MeetsOf(wordTallies_);
            model_->separatorMeets = MeetsOf(separatorTallies_);
        }
    }
    model_->counts.emplace(std::move(*o.counts));
    model_->separatorCounts = std::move(o.separatorCounts);
    model_->separatorsStart = std::move(o.separatorsStart);
    return PreparedPassphrase{model_, words, Log2Down(o.total).ToDouble(), wordsLeft_,
                              tableOperations_};
}

// The classes, for the requirements that the tables track.
void WordCountPlanner::ClassifyFor(std::uint32_t tracked)
{
    if (classifiedFor_ == tracked) {
        return;
    }
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> strides;
    std::uint32_t states = 1;
    for (std::uint32_t r = 0; r < requirements_.size(); ++r) {
        if ((tracked >> r & 1) != 0) {
            kept.push_back(r);
            strides.push_back(states);
            states *= requirements_[r].count + 1;
        }
    }
    Classify(model_->words, wordTallies_, requirements_, kept, strides, states, runs_);
    Classify(model_->separators, separatorTallies_, requirements_, kept, strides, states, runs_);
    classifiedApart_ = false;
    shape_.needStates = states;
    shape_.needsAreSets = !kept.empty() && std::all_of(kept.begin(), kept.end(), [&](auto r) {
        return OfOne(requirements_[r]);
    });
    classifiedFor_ = tracked;
    if (tracked != all_) {
        return;
    }
    for (std::size_t r = 0; r < requirements_.size(); ++r) {
        const auto most = [&](const TokenHalf& half) {
            std::uint32_t m = 0;
            for (const TokenClass& c : half.classes) {
                m = std::max(m, c.needNext[0] / strides[r] % (requirements_[r].count + 1));
            }
            return m;
        };
        mostByWord_[r] = most(model_->words);
        mostBySeparator_[r] = most(model_->separators);
    }
}

bool WordCountPlanner::Reachable(std::uint32_t words) const
{
    for (std::size_t r = 0; r < requirements_.size(); ++r) {
        if (std::uint64_t{mostByWord_[r]} * words +
                std::uint64_t{mostBySeparator_[r]} * (words - 1) <
            requirements_[r].count) {
            return false;
        }
    }
    return true;
}

bool WordCountPlanner::AffordableAt(std::uint32_t words)
{
    shape_.length = LengthFor(request_, *model_, words);
    shape_.wordCount = words;
    tableOperations_ = PhraseCounts::Estimate(shape_);
    return WithinBudget(tableOperations_);
}

// Whether a table of words and separators together can be within the
// limit of its combinations and the budget, from a bound below its
// estimate: in turn there are no runs or sets, so every class moves from
// every state, and classes of different lengths never share a block.
bool WordCountPlanner::JointCanFit(std::uint32_t words) const
{
    const auto lengths = [](const std::vector<TokenTally>& tallies) {
        std::vector<std::uint32_t> seen;
        for (const TokenTally& t : tallies) {
            seen.push_back(t.length);
        }
        std::sort(seen.begin(), seen.end());
        return static_cast<std::uint64_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
    };
    std::uint64_t states = 1;
    for (const Requirement& r : requirements_) {
        states = SaturatingMultiply(states, std::uint64_t{r.count} + 1);
    }
    if (states > kMaxNeedStatesPerTable) {
        return false;
    }
    PhraseModel joint = shape_;
    joint.length = LengthFor(request_, *model_, words);
    joint.wordCount = words;
    return WithinBudget(PhraseCounts::EstimateWith(
        joint, {SaturatingMultiply(states, lengths(wordTallies_)),
                SaturatingMultiply(states, lengths(separatorTallies_))}));
}

// A first passphrase's tables, costed in the engine's units.
bool WordCountPlanner::WithinBudget(std::uint64_t tableOperations) const
{
    return CostModel::kPhraseTableOperation.Times(tableOperations) <= budget_;
}

}  // namespace tarvolin
