#include "generator/passphrase/passphrase_engine.h"

#include <algorithm>
#include <utility>

#include "generator/engine/fixed_bits.h"

#include "generator/passphrase/phrase_tokens.h"
#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/token_code.h"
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
    return p;
}

// Pairs of reading positions the decodability search may visit.
constexpr std::size_t kMaxPairs = std::size_t{1} << 22;
// States of the required counts the counts may track.
constexpr std::uint64_t kMaxNeedStates = 1u << 12;
// Limb operations of one table; about 10 ms at a few per nanosecond.
constexpr double kMaxOperations = 3e7;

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

// Chooses the word count and builds its counts. Without runs that cross a
// gap, one-character requirements are totalled with no table, and the
// tables leave out those that nearly every draw meets anyway; otherwise the
// tables track every requirement and give the totals themselves.
class Planner {
public:
    Planner(const PassphraseRequest& request, std::shared_ptr<PhraseModel> model, Needs needs,
            std::vector<TokenTally> wordTallies, std::vector<TokenTally> separatorTallies,
            const RunChars& runs, std::size_t wordsLeft)
        : request_(request),
          model_(std::move(model)),
          needs_(std::move(needs.list)),
          runs_(runs),
          wordsLeft_(wordsLeft),
          wordTallies_(std::move(wordTallies)),
          separatorTallies_(std::move(separatorTallies)),
          all_((std::uint32_t{1} << needs_.size()) - 1),
          totalled_(std::all_of(needs_.begin(), needs_.end(), OfOne) && runs.States() == 1),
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
        bool affordable = true;
    };

    static bool OfOne(const Requirement& r) { return r.count == 1; }

    Prepared PlanWords(std::uint32_t words);
    Prepared Search();
    Option OptionAt(std::uint32_t words);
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

Planner::Option Planner::OptionAt(std::uint32_t words)
{
    Option o;
    if (totalled_) {
        o.avoiding = AvoidingTotals(wordTallies_, separatorTallies_, words, needs_.size(), window_,
                                    kMaxOperations);
        if (!o.avoiding.empty()) {
            o.total = Meeting(o.avoiding, all_);
            return o;
        }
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
    return PreparedPassphrase{model_, words, Log2Down(o.total).ToDouble(), wordsLeft_};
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
    return PhraseCounts::Estimate(shape_) <= kMaxOperations;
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
        return Problem(P::TooComplex);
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

    bool tooComplex = false;
    if (const auto two =
            FindTwoReadings(model->words.tokens, model->separators.tokens, kMaxPairs, tooComplex)) {
        P p = Problem(P::Ambiguous);
        p.text = two->text;
        p.readings = {JoinReading(two->readings[0]), JoinReading(two->readings[1])};
        return p;
    }
    if (tooComplex) {
        return Problem(P::TooComplex);
    }
    std::uint64_t allStates = 1;
    for (const Requirement& r : needs.list) {
        allStates *= std::uint64_t{r.count} + 1;
        if (allStates > kMaxNeedStates) {
            return Problem(P::TooComplex);
        }
    }

    Measure(model->words, wordTallies);
    Measure(model->separators, separatorTallies);
    const RunChars runs =
        FindRunChars(model->words, model->separators, request.separators.empty(), filter.maxRun);
    return Planner(request, model, std::move(needs), std::move(wordTallies),
                   std::move(separatorTallies), runs, wordsLeft)
        .Plan();
}

PassphraseEngine::PassphraseEngine(const PreparedPassphrase& prepared) : model_(prepared.model)
{
    const PhraseCounts& counts = *model_->counts;
    maxRank_.assign(counts.Total().begin(), counts.Total().end());
    const std::uint32_t one[] = {1};
    Subtract(maxRank_, one);
    rank_.assign(maxRank_.size(), 0);
    scratch_.assign(counts.ScratchLimbs(), 0);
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
