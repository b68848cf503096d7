/*
 * Prepares a passphrase request and draws passphrases from the result. PreparePassphrase refuses
 * bad separators and crossed length bounds. It then forms the word and separator tokens through
 * one filter into shared PhraseTables and derives the requirements, refusing any that no token can
 * meet. It also caps the need states each table would track and refuses a word count whose strings
 * can read two ways, leaving the choice of counts to WordCountPlanner. PassphraseEngine takes the
 * prepared tables and sets up rank ranges from their totals. Each draw becomes token indices that
 * alternate between words and separators, which Spell appends as text.
 */
#include "generator/passphrase/passphrase_engine.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "generator/engine/string_sampler.h"
#include "generator/passphrase/phrase_tokens.h"
#include "generator/passphrase/word_count_planner.h"
#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/unique_reading.h"
#include "generator/rules/rules_request.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

using P = PassphraseProblem;

// Pairs of reading positions the decodability search may visit.
constexpr std::size_t kMaxPairs = std::size_t{1} << 22;

// Builds two parallel lists: `list[i]` is a requirement and `unmet[i]` is its refusal. Index i is
// also bit i of the tallies' `meets` masks. The rules' clauses come first, numbered from 1, and
// then each built-in class whose count is above zero.
Requirements RequirementsOf(const PassphraseRequest& request, const TokenFilter& filter)
{
    Requirements requirements;
    if (request.rules) {
        // A space that a custom class brings in meets every class that holds it.
        const CharSet alphabet = RulesAlphabet(*request.rules);
        for (std::size_t i = 0; i < request.rules->required.size(); ++i) {
            requirements.list.push_back(
                {ClassChars(request.rules->required[i], alphabet) - request.excluded, 1});
            P p = Problem(P::ClauseUnmet);
            p.clause = i + 1;
            requirements.unmet.push_back(p);
        }
    }
    for (const CharClass c : kAllClasses) {
        if (const std::uint32_t count = request.required[static_cast<std::size_t>(c)]; count > 0) {
            CharSet chars = RulesClassChars(c) - request.excluded;
            // Only built-in classes are narrowed to the rules' allowed characters; a clause's
            // characters come from the rules' own alphabet.
            if (filter.allowed) {
                chars &= *filter.allowed;
            }
            requirements.list.push_back({chars, count});
            P p = Problem(P::ClassUnmet);
            p.charClass = c;
            requirements.unmet.push_back(p);
        }
    }
    return requirements;
}

// The refusal when a string of `words` words within the request's lengths
// reads two ways, or when the proof that none does passes its limit.
std::optional<PassphraseProblem> TwoReadingsOf(const PassphraseRequest& request,
                                               const PhraseTables& model, std::uint32_t words)
{
    ReadingBounds bounds;
    bounds.words = words;
    if (request.rules) {
        bounds.minLength = request.rules->minLength.value_or(0);
        bounds.maxLength = request.rules->maxLength;
    }
    bool tooComplex = false;
    // The search visits at most kMaxPairs pairs of positions and sets `tooComplex` if it stops
    // there.
    if (const auto two = FindTwoReadings(model.words.tokens, model.separators.tokens, bounds,
                                         kMaxPairs, tooComplex)) {
        P p = Problem(P::Ambiguous, words);
        p.text = two->text;
        p.readings = {JoinReading(two->readings[0]), JoinReading(two->readings[1])};
        return p;
    }
    // No second reading was found, but the search gave up before proving there is none, so the
    // request is refused anyway.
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
    // The default budget from the cost model.
    return PreparePassphrase(request, CostModel::kBudget);
}

Prepared PreparePassphrase(const PassphraseRequest& request, Cost budget)
{
    // A control character, a newline above all, would break a passphrase
    // over lines or hide part of it.
    if (!IsPrintableUtf8(request.separators)) {
        return Problem(P::BadSeparators);
    }
    // The bounds are compared only when both are given.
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
        filter.maxConsecutive = request.rules->maxConsecutive.value_or(0);
    }

    auto model = std::make_shared<PhraseTables>();
    const std::size_t wordsLeft =
        FormWords(*request.words, request.wordCase, filter, model->words.tokens);
    if (model->words.tokens.empty()) {
        return Problem(P::NoWordLeft);
    }
    FormSeparators(request.separators, filter, model->separators.tokens);
    // A single word needs no separator, so an empty separator set is refused unless the word count
    // is exactly one; an unset count is refused too.
    if (model->separators.tokens.empty() && request.wordCount != 1u) {
        return Problem(P::NoSeparatorLeft);
    }

    Requirements requirements = RequirementsOf(request, filter);
    if (requirements.list.size() > kMaxRequirements) {
        P p = Problem(P::TooComplex);
        p.passed = P::Limit::Requirements;
        p.limit = static_cast<std::uint32_t>(kMaxRequirements);
        return p;
    }
    std::vector<TokenTally> wordTallies = Tallies(model->words.tokens, requirements.list);
    std::vector<TokenTally> separatorTallies = Tallies(model->separators.tokens, requirements.list);
    // The union over every token of the requirements it meets; bit i left clear means requirement
    // i can never be met.
    std::uint32_t anyMeets = 0;
    for (const auto* tallies : {&wordTallies, &separatorTallies}) {
        for (const TokenTally& t : *tallies) {
            anyMeets |= t.meets;
        }
    }
    for (std::size_t i = 0; i < requirements.list.size(); ++i) {
        if ((anyMeets >> i & 1) == 0) {
            // For example, with a clause at index 0 and a digit count at index 1 and anyMeets ==
            // 0b01, the refusal is unmet[1], a ClassUnmet for digits.
            return requirements.unmet[i];
        }
    }

    Measure(model->words, wordTallies);
    Measure(model->separators, separatorTallies);
    const RunChars runs = FindRunChars(model->words, model->separators, request.separators.empty(),
                                       filter.maxConsecutive);
    const bool apart = DrawnApart(request, wordTallies, separatorTallies, runs);
    const bool inTurn = !apart && CountedInTurn(model->separators, runs);
    // For each table, the product of count + 1 over the requirements it tracks. For example,
    // counts of 2 and 1 give 3 × 2 = 6 states. The product is checked after each factor.
    for (const bool ofWords : {true, false}) {
        // Apart or in turn, each sequence tracks only what its own tokens
        // meet; in turn, a table of both is left for one of each where it
        // would pass the limit (WordCountPlanner::JointCanFit).
        std::uint64_t states = 1;
        for (std::size_t r = 0; r < requirements.list.size(); ++r) {
            // Drawn neither apart nor in turn, both tables track every requirement.
            if (!(apart || inTurn) || MetBy(ofWords ? wordTallies : separatorTallies, r)) {
                states *= std::uint64_t{requirements.list[r].count} + 1;
            }
            if (states > kMaxNeedStatesPerTable) {
                P p = Problem(P::TooComplex);
                p.passed = P::Limit::NeedStates;
                p.limit = static_cast<std::uint32_t>(kMaxNeedStatesPerTable);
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
    Prepared planned =
        WordCountPlanner(request, model, std::move(requirements), std::move(wordTallies),
                         std::move(separatorTallies), runs, wordsLeft, apart, inTurn, budget)
            .Plan();
    // Only a successful plan with a word count chosen by the planner is checked here.
    if (const auto* p = std::get_if<PreparedPassphrase>(&planned); p && !request.wordCount) {
        if (auto refused = TwoReadingsOf(request, *model, p->wordCount)) {
            return *refused;
        }
    }
    return planned;
}

// A non-empty `separatorsStart` marks the in-turn layout. One rank range then covers both tables,
// with scratch large enough for either. Otherwise the words and separators each get their own
// range.
PassphraseEngine::PassphraseEngine(const PreparedPassphrase& prepared) : tables_(prepared.tables)
{
    const PhraseCounts& counts = *tables_->counts;
    if (!tables_->separatorsStart.empty()) {
        ranks_.Reset(counts.Total(),
                     std::max(counts.ScratchLimbs(), tables_->separatorCounts->ScratchLimbs()));
        return;
    }
    ranks_.Reset(counts.Total(), counts.ScratchLimbs());
    if (tables_->separatorCounts) {
        separatorRanks_.Reset(tables_->separatorCounts->Total(),
                              tables_->separatorCounts->ScratchLimbs());
    }
}

void PassphraseEngine::UnrankInTurn(Limbs rank, Limbs scratch)
{
    // `end` picks where the separator unranking starts. `rank` goes on to the separator unranking
    // as the word unranking leaves it.
    const std::uint32_t end = tables_->counts->Unrank(rank, scratch, tokens_);
    tables_->separatorCounts->Unrank(rank, scratch, separatorTokens_,
                                     tables_->separatorsStart[end]);
    // Separators fill the odd slots: tokens_[1] takes separatorTokens_[0], tokens_[3] takes
    // separatorTokens_[2], and so on.
    for (std::size_t i = 0; i + 1 < tokens_.size(); i += 2) {
        tokens_[i + 1] = separatorTokens_[i];
    }
}

bool PassphraseEngine::MeetsTheChecked() const
{
    // With no requirement left to check after the draw, every phrase passes.
    if (tables_->checkedAfter == 0) {
        return true;
    }
    std::uint32_t met = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        // Even slots index the words' meets masks and odd slots the separators'; the masks are
        // ORed together.
        met |= (i % 2 == 0 ? tables_->wordMeets : tables_->separatorMeets)[tokens_[i]];
    }
    // Passes only if every bit of `checkedAfter` is met.
    return (met & tables_->checkedAfter) == tables_->checkedAfter;
}

// Appends to `phrase` without clearing it, so the caller must supply an empty string for a fresh
// phrase.
void PassphraseEngine::Spell(std::string& phrase) const
{
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const TokenHalf& half = i % 2 == 0 ? tables_->words : tables_->separators;
        phrase += half.tokens[tokens_[i]];
    }
}

}  // namespace tarvolin
