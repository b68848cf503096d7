#include "generator/passphrase/passphrase_engine.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "generator/engine/string_sampler.h"
#include "generator/passphrase/phrase_tokens.h"
#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/unique_reading.h"
#include "generator/rules/rules_request.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

using P = PassphraseProblem;
using Prepared = std::variant<PreparedPassphrase, PassphraseProblem>;

PassphraseProblem Problem(PassphraseProblem::Kind kind, std::uint32_t words = 0)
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

// Pairs of reading positions the decodability search may visit.
constexpr std::size_t kMaxPairs = std::size_t{1} << 22;
// Combinations of the required counts that one table may track.
constexpr std::uint64_t kMaxPhraseNeedStates = 1u << 14;
// A first passphrase's tables and totals, costed in the engine's units.
bool WithinBudget(double tableOperations)
{
    return tableOperations * CostModel::kPerPhraseTableOperation <= CostModel::kBudgetNs;
}
constexpr double kMaxTotalsOperations = CostModel::kBudgetNs / CostModel::kPerPhraseTotalsOperation;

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

Extent ExtentOf(const PhraseModel& model, std::uint32_t words)
{
    const std::uint64_t gaps = words - 1;
    return {words * std::uint64_t{model.words.minLength} + gaps * model.separators.minLength,
            words * std::uint64_t{model.words.maxLength} + gaps * model.separators.maxLength};
}

// The length rule of `words` words: tracked only where the rules' range
// cuts into the lengths that the tokens can make.
LengthRule LengthFor(const PassphraseRequest& request, const PhraseModel& model,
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
PassphraseProblem Unmet(const PassphraseRequest& request, const PhraseModel& model,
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

// What must be met: each required clause of the rules, then each count of
// --require; beside each, the problem when no token holds its characters.
struct Needs {
    std::vector<Requirement> list;
    std::vector<PassphraseProblem> unmet;
};

Needs NeedsOf(const PassphraseRequest& request, const TokenFilter& filter)
{
    Needs needs;
    if (request.rules) {
        // A space that a custom class brings in meets every class that holds it.
        const CharSet alphabet = RulesAlphabet(*request.rules);
        for (std::size_t i = 0; i < request.rules->required.size(); ++i) {
            needs.list.push_back(
                {ClassChars(request.rules->required[i], alphabet) - request.excluded, 1});
            P p = Problem(P::ClauseUnmet);
            p.clause = i + 1;
            needs.unmet.push_back(p);
        }
    }
    for (const CharClass c : kAllClasses) {
        if (const std::uint32_t count = request.required[static_cast<std::size_t>(c)]; count > 0) {
            CharSet chars = RulesClassChars(c) - request.excluded;
            if (filter.allowed) {
                chars &= *filter.allowed;
            }
            needs.list.push_back({chars, count});
            P p = Problem(P::ClassUnmet);
            p.charClass = c;
            needs.unmet.push_back(p);
        }
    }
    return needs;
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

// Chooses the word count and builds its counts. Without runs that cross a
// gap, one-character requirements are totalled with no table, and the
// tables leave out those that nearly every draw meets anyway; otherwise the
// tables track every requirement and give the totals themselves.
class Planner {
public:
    Planner(const PassphraseRequest& request, std::shared_ptr<PhraseModel> model, Needs needs,
            std::vector<TokenTally> wordTallies, std::vector<TokenTally> separatorTallies,
            const RunChars& runs, std::size_t wordsLeft, bool apart)
        : request_(request),
          model_(std::move(model)),
          needs_(std::move(needs.list)),
          runs_(runs),
          wordsLeft_(wordsLeft),
          wordTallies_(std::move(wordTallies)),
          separatorTallies_(std::move(separatorTallies)),
          all_((std::uint32_t{1} << needs_.size()) - 1),
          totalled_(std::all_of(needs_.begin(), needs_.end(), OfOne) && runs.States() == 1),
          apart_(apart && !totalled_),
          shape_{&model_->words, &model_->separators, {}, 1, runs.States(), 0, false},
          mostByWord_(needs_.size(), 0),
          mostBySeparator_(needs_.size(), 0)
    {
        if (request.rules) {
            window_.min = request.rules->minLength.value_or(0);
            if (request.rules->maxLength) {
                window_.max = *request.rules->maxLength;
            }
        }
    }

    Prepared Plan()
    {
        if (request_.wordCount) {
            return PlanWords(*request_.wordCount);
        }
        return Search();
    }

private:
    // What a word count gives: the number of passphrases that meet
    // everything, with the totals that choose what the tables track, or
    // else the tables themselves, tracking everything.
    struct Option {
        BigCount total = BigCount(1, 0);
        std::vector<BigCount> avoiding;
        std::optional<PhraseCounts> counts;
        std::optional<PhraseCounts> separatorCounts;  // drawn apart
        bool affordable = true;
    };

    static bool OfOne(const Requirement& r) { return r.count == 1; }

    Prepared PlanWords(std::uint32_t words);
    Prepared Search();
    Option OptionAt(std::uint32_t words);
    Option ApartAt(std::uint32_t words);
    void ClassifyApart();
    Prepared Take(std::uint32_t words, Option o);
    void ClassifyFor(std::uint32_t tracked);
    bool Reachable(std::uint32_t words) const;
    bool AffordableAt(std::uint32_t words);

    const PassphraseRequest& request_;
    std::shared_ptr<PhraseModel> model_;
    std::vector<Requirement> needs_;
    RunChars runs_;
    std::size_t wordsLeft_;
    std::vector<TokenTally> wordTallies_;
    std::vector<TokenTally> separatorTallies_;
    std::uint32_t all_;
    bool totalled_;
    bool apart_;
    bool classifiedApart_ = false;
    double tableOperations_ = 0;  // of the tables last costed
    std::uint32_t wordNeedStates_ = 1;
    std::uint32_t separatorNeedStates_ = 1;
    LengthWindow window_;
    PhraseShape shape_;
    std::optional<std::uint32_t> classifiedFor_;
    // With every requirement tracked, the most a word and a separator add
    // to each count: fewer words than these need have no passphrase, and no
    // table is built to find that out.
    std::vector<std::uint32_t> mostByWord_;
    std::vector<std::uint32_t> mostBySeparator_;
};

Prepared Planner::PlanWords(std::uint32_t words)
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
Prepared Planner::Search()
{
    const double free = std::log2(static_cast<double>(model_->words.tokens.size()));
    const double gap = std::log2(static_cast<double>(model_->separators.tokens.size()));
    std::uint32_t from = 1;
    while (from < kMaxPassphraseWords && from * free + (from - 1) * gap < request_.targetBits) {
        ++from;
    }
    double best = -HUGE_VAL;
    std::uint32_t bestWords = 0;
    bool refusedAny = false;
    const auto tryWords = [&](std::uint32_t words) {
        Option o = OptionAt(words);
        refusedAny = refusedAny || !o.affordable;
        if (const double bits = Log2(o.total); bits > best) {
            best = bits;
            bestWords = words;
        }
        return o;
    };
    for (std::uint32_t words = from; words <= kMaxPassphraseWords; ++words) {
        if (Option o = tryWords(words); Log2(o.total) >= request_.targetBits) {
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
    p.bits = best;
    return p;
}

Planner::Option Planner::OptionAt(std::uint32_t words)
{
    Option o;
    if (totalled_) {
        o.avoiding = AvoidingTotals(wordTallies_, separatorTallies_, words, needs_.size(), window_,
                                    kMaxTotalsOperations);
        if (!o.avoiding.empty()) {
            o.total = Meeting(o.avoiding, all_);
            return o;
        }
    }
    if (apart_) {
        return ApartAt(words);
    }
    ClassifyFor(all_);
    if (!Reachable(words)) {
        return o;
    }
    if (!AffordableAt(words)) {
        o.affordable = false;
        return o;
    }
    o.counts.emplace(shape_);
    o.total.assign(o.counts->Total().begin(), o.counts->Total().end());
    return o;
}

// The words' sequence and the separators' apart, each with a table of the
// requirements that its own tokens meet.
Planner::Option Planner::ApartAt(std::uint32_t words)
{
    ClassifyApart();
    Option o;
    const PhraseShape wordShape{&model_->words, &model_->wordGaps, {}, wordNeedStates_, 1, words,
                                false};
    const PhraseShape separatorShape{
        &model_->separators, &model_->separatorGaps, {}, separatorNeedStates_, 1, words - 1, false};
    tableOperations_ = PhraseCounts::Estimate(wordShape) +
                       (words > 1 ? PhraseCounts::Estimate(separatorShape) : 0);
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

void Planner::ClassifyApart()
{
    if (classifiedApart_) {
        return;
    }
    const auto classify = [&](TokenHalf& half, const std::vector<TokenTally>& tallies,
                              TokenHalf& gaps) {
        std::vector<std::uint32_t> kept;
        std::vector<std::uint32_t> strides;
        std::uint32_t states = 1;
        for (std::uint32_t r = 0; r < needs_.size(); ++r) {
            if (MetBy(tallies, r)) {
                kept.push_back(r);
                strides.push_back(states);
                states *= needs_[r].count + 1;
            }
        }
        Classify(half, tallies, needs_, kept, strides, states, runs_);
        FillGaps(gaps, states);
        return states;
    };
    wordNeedStates_ = classify(model_->words, wordTallies_, model_->wordGaps);
    separatorNeedStates_ = classify(model_->separators, separatorTallies_, model_->separatorGaps);
    classifiedApart_ = true;
}

// Takes `words` words: their tables, built now if only totals were.
Prepared Planner::Take(std::uint32_t words, Option o)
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
    return PreparedPassphrase{model_, words, Log2(o.total), wordsLeft_, tableOperations_};
}

// The classes, for the requirements that the tables track.
void Planner::ClassifyFor(std::uint32_t tracked)
{
    if (classifiedFor_ == tracked) {
        return;
    }
    std::vector<std::uint32_t> kept;
    std::vector<std::uint32_t> strides;
    std::uint32_t states = 1;
    for (std::uint32_t r = 0; r < needs_.size(); ++r) {
        if ((tracked >> r & 1) != 0) {
            kept.push_back(r);
            strides.push_back(states);
            states *= needs_[r].count + 1;
        }
    }
    Classify(model_->words, wordTallies_, needs_, kept, strides, states, runs_);
    Classify(model_->separators, separatorTallies_, needs_, kept, strides, states, runs_);
    shape_.needStates = states;
    shape_.needsAreSets = !kept.empty() && std::all_of(kept.begin(), kept.end(),
                                                       [&](auto r) { return OfOne(needs_[r]); });
    classifiedFor_ = tracked;
    if (tracked != all_) {
        return;
    }
    for (std::size_t r = 0; r < needs_.size(); ++r) {
        const auto most = [&](const TokenHalf& half) {
            std::uint32_t m = 0;
            for (const TokenClass& c : half.classes) {
                m = std::max(m, c.needNext[0] / strides[r] % (needs_[r].count + 1));
            }
            return m;
        };
        mostByWord_[r] = most(model_->words);
        mostBySeparator_[r] = most(model_->separators);
    }
}

bool Planner::Reachable(std::uint32_t words) const
{
    for (std::size_t r = 0; r < needs_.size(); ++r) {
        if (std::uint64_t{mostByWord_[r]} * words +
                std::uint64_t{mostBySeparator_[r]} * (words - 1) <
            needs_[r].count) {
            return false;
        }
    }
    return true;
}

bool Planner::AffordableAt(std::uint32_t words)
{
    shape_.length = LengthFor(request_, *model_, words);
    shape_.wordCount = words;
    tableOperations_ = PhraseCounts::Estimate(shape_);
    return WithinBudget(tableOperations_);
}

// The refusal when a string of `words` words within the request's lengths
// reads two ways, or when the proof that none does passes its limit.
std::optional<PassphraseProblem> TwoReadingsOf(const PassphraseRequest& request,
                                               const PhraseModel& model, std::uint32_t words)
{
    ReadingBounds bounds;
    bounds.words = words;
    if (request.rules) {
        bounds.minLength = request.rules->minLength.value_or(0);
        bounds.maxLength = request.rules->maxLength;
    }
    bool tooComplex = false;
    if (const auto two = FindTwoReadings(model.words.tokens, model.separators.tokens, bounds,
                                         kMaxPairs, tooComplex)) {
        P p = Problem(P::Ambiguous, words);
        p.text = two->text;
        p.readings = {JoinReading(two->readings[0]), JoinReading(two->readings[1])};
        return p;
    }
    if (tooComplex) {
        P p = Problem(P::TooComplex, words);
        p.passed = P::Limit::ReadingPairs;
        p.limit = static_cast<std::uint32_t>(kMaxPairs);
        return p;
    }
    return std::nullopt;
}

}  // namespace

Prepared PreparePassphrase(const PassphraseRequest& request)
{
    // A control character, a newline above all, would break a passphrase
    // over lines or hide part of it.
    if (!IsPrintableUtf8(request.separators)) {
        return Problem(P::BadSeparators);
    }
    if (request.rules && request.rules->minLength && request.rules->maxLength &&
        *request.rules->minLength > *request.rules->maxLength) {
        P p = Problem(P::MinAboveMax);
        p.length = *request.rules->minLength;
        p.limit = *request.rules->maxLength;
        return p;
    }
    TokenFilter filter;
    filter.excluded = request.excluded;
    if (request.rules) {
        filter.allowed = RulesAllowedChars(*request.rules);
        filter.maxRun = request.rules->maxConsecutive.value_or(0);
    }

    auto model = std::make_shared<PhraseModel>();
    const std::size_t wordsLeft =
        FormWords(*request.words, request.wordCase, filter, model->words.tokens);
    if (model->words.tokens.empty()) {
        return Problem(P::NoWordLeft);
    }
    FormSeparators(request.separators, filter, model->separators.tokens);
    if (model->separators.tokens.empty() && request.wordCount != 1u) {
        return Problem(P::NoSeparatorLeft);
    }

    Needs needs = NeedsOf(request, filter);
    if (needs.list.size() > kMaxNeeds) {
        P p = Problem(P::TooComplex);
        p.passed = P::Limit::Needs;
        p.limit = static_cast<std::uint32_t>(kMaxNeeds);
        return p;
    }
    std::vector<TokenTally> wordTallies = Tallies(model->words.tokens, needs.list);
    std::vector<TokenTally> separatorTallies = Tallies(model->separators.tokens, needs.list);
    std::uint32_t anyMeets = 0;
    for (const auto* tallies : {&wordTallies, &separatorTallies}) {
        for (const TokenTally& t : *tallies) {
            anyMeets |= t.meets;
        }
    }
    for (std::size_t i = 0; i < needs.list.size(); ++i) {
        if ((anyMeets >> i & 1) == 0) {
            return needs.unmet[i];
        }
    }

    Measure(model->words, wordTallies);
    Measure(model->separators, separatorTallies);
    const RunChars runs =
        FindRunChars(model->words, model->separators, request.separators.empty(), filter.maxRun);
    const bool apart = DrawnApart(request, wordTallies, separatorTallies, runs);
    for (const bool ofWords : {true, false}) {
        // Apart, each sequence tracks only what its own tokens meet.
        std::uint64_t states = 1;
        for (std::size_t r = 0; r < needs.list.size(); ++r) {
            if (!apart || MetBy(ofWords ? wordTallies : separatorTallies, r)) {
                states *= std::uint64_t{needs.list[r].count} + 1;
            }
            if (states > kMaxPhraseNeedStates) {
                P p = Problem(P::TooComplex);
                p.passed = P::Limit::NeedStates;
                p.limit = static_cast<std::uint32_t>(kMaxPhraseNeedStates);
                return p;
            }
        }
    }
    // With a word count, the proof comes before the counts; without, it is
    // of the count that the plan chose.
    if (request.wordCount) {
        if (auto refused = TwoReadingsOf(request, *model, *request.wordCount)) {
            return *refused;
        }
    }
    Prepared planned = Planner(request, model, std::move(needs), std::move(wordTallies),
                               std::move(separatorTallies), runs, wordsLeft, apart)
                           .Plan();
    if (const auto* p = std::get_if<PreparedPassphrase>(&planned); p && !request.wordCount) {
        if (auto refused = TwoReadingsOf(request, *model, p->wordCount)) {
            return *refused;
        }
    }
    return planned;
}

PassphraseEngine::PassphraseEngine(const PreparedPassphrase& prepared) : model_(prepared.model)
{
    const PhraseCounts& counts = *model_->counts;
    ranks_.Reset(counts.Total(), counts.ScratchLimbs());
    if (model_->separatorCounts) {
        separatorRanks_.Reset(model_->separatorCounts->Total(),
                              model_->separatorCounts->ScratchLimbs());
    }
}

bool PassphraseEngine::MeetsTheChecked() const
{
    if (model_->checkedAfter == 0) {
        return true;
    }
    std::uint32_t met = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        met |= (i % 2 == 0 ? model_->wordMeets : model_->separatorMeets)[tokens_[i]];
    }
    return (met & model_->checkedAfter) == model_->checkedAfter;
}

void PassphraseEngine::Spell(std::string& phrase) const
{
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const TokenHalf& half = i % 2 == 0 ? model_->words : model_->separators;
        phrase += half.tokens[tokens_[i]];
    }
}

}  // namespace tarvolin
