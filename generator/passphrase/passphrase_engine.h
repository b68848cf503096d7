#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/engine/cost_model.h"
#include "generator/engine/rank_steps.h"
#include "generator/engine/string_request.h"
#include "generator/passphrase/phrase_counts.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/random/random_source.h"
#include "generator/random/uniform_draws.h"

namespace tarvolin {

// A request's tokens and counts, shared by its samplers.
struct PhraseTables {
    TokenHalf words;
    TokenHalf separators;
    std::optional<PhraseCounts> counts;
    // When the separators are drawn apart from the words: their counts, and
    // the empty halves that stand between each sequence's tokens.
    std::optional<PhraseCounts> separatorCounts;
    // When they are counted in turn, the words' counts going on into the
    // separators': per state of the words' required counts at their end,
    // the separators' state at their start. Empty otherwise.
    std::vector<std::uint32_t> separatorsStart;
    TokenHalf wordGaps;
    TokenHalf separatorGaps;
    // The one-character requirements that the counts leave to a check of
    // each draw, a bit each, and what each token meets of the requirements.
    std::uint32_t checkedAfter = 0;
    std::vector<std::uint32_t> wordMeets;
    std::vector<std::uint32_t> separatorMeets;
};

// A request made ready: the word count chosen, log2 of the number of
// distinct passphrases (the Shannon and the min-entropy alike, as all are
// equally likely), and how many of the list's words are left to draw from.
struct PreparedPassphrase {
    std::shared_ptr<const PhraseTables> tables;
    std::uint32_t wordCount = 0;
    double bits = 0;
    std::size_t wordsLeft = 0;
    // The limb operations that the tables were estimated to take, which
    // make bench weighs against their time.
    std::uint64_t tableOperations = 0;
};

// Refused before anything is drawn when two passphrases of the request's
// word count and lengths are one string (then strings and token sequences
// would not be in bijection), when nothing is left to draw from or no
// passphrase meets the request, or when it passes one of the engine's
// limits, which the refusal names.
std::variant<PreparedPassphrase, PassphraseProblem> PreparePassphrase(
    const PassphraseRequest& request);
// The same with the estimates of a first passphrase held to `budget`, so
// that tests reach with small requests the ways that large ones take.
std::variant<PreparedPassphrase, PassphraseProblem> PreparePassphrase(
    const PassphraseRequest& request, Cost budget);

// Draws passphrases: a rank uniform below the count, unranked into tokens,
// drawn again while a requirement left to the check is unmet. As the tokens
// are uniquely decodable, each accepted string is one rank.
class PassphraseEngine {
public:
    explicit PassphraseEngine(const PreparedPassphrase& prepared);

    // One passphrase into `phrase`; false and empty when `nextByte` fails.
    // The draws are from [0, m), m at most 2^kDrawBits.
    template <int kDrawBits, typename Draws, typename NextByte>
    bool Sample(std::string& phrase, Draws& draws, NextByte& nextByte)
    {
        auto draw = [&](std::uint32_t m) { return draws.Draw(m, nextByte); };
        phrase.clear();
        Attempt a = Attempt::Dropped;
        while (a == Attempt::Dropped && !tables_->separatorsStart.empty()) {
            a = ranks_.Candidate<kDrawBits>(
                draw, [&](Limbs rank, Limbs scratch) { UnrankInTurn(rank, scratch); },
                [&] { return MeetsTheChecked(); });
        }
        while (a == Attempt::Dropped) {
            a = ranks_.Candidate<kDrawBits>(
                draw,
                [&](Limbs rank, Limbs scratch) { tables_->counts->Unrank(rank, scratch, tokens_); },
                [&] { return MeetsTheChecked(); });
            // Apart, the separators' rank is drawn on its own: every pair of
            // a words' and a separators' sequence is then alike.
            if (a == Attempt::Conforms && tables_->separatorCounts) {
                a = separatorRanks_.Candidate<kDrawBits>(
                    draw,
                    [&](Limbs rank, Limbs scratch) {
                        tables_->separatorCounts->Unrank(rank, scratch, separatorTokens_);
                    },
                    [] { return true; });
                for (std::size_t i = 0; i + 1 < tokens_.size() && a == Attempt::Conforms; i += 2) {
                    tokens_[i + 1] = separatorTokens_[i];
                }
            }
        }
        if (a == Attempt::Failed) {
            return false;
        }
        Spell(phrase);
        return true;
    }

private:
    void UnrankInTurn(Limbs rank, Limbs scratch);
    bool MeetsTheChecked() const;
    void Spell(std::string& phrase) const;

    std::shared_ptr<const PhraseTables> tables_;
    RankDraws ranks_;
    RankDraws separatorRanks_;
    std::vector<std::uint32_t> tokens_;
    std::vector<std::uint32_t> separatorTokens_;
};

// Passphrases from a random source; leftover randomness carries over.
class PassphraseSampler {
public:
    // `random` must outlive the sampler.
    PassphraseSampler(const PreparedPassphrase& prepared, RandomSource& random)
        : engine_(prepared), random_(random)
    {
    }

    bool Generate(std::string& phrase)
    {
        SourceBytes bytes{random_};
        return engine_.Sample<31>(phrase, draws_, bytes);
    }

private:
    PassphraseEngine engine_;
    RandomSource& random_;
    UniformDraws<64, 32> draws_;
};

}  // namespace tarvolin
