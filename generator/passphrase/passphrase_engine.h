#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/engine/exact_draws.h"
#include "generator/engine/string_request.h"
#include "generator/passphrase/passphrase_counts.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/random/random_source.h"
#include "generator/random/uniform_draws.h"

namespace tarvolin {

// A request's tokens and counts, shared by its samplers.
struct PhraseModel {
    TokenHalf words;
    TokenHalf separators;
    std::optional<PhraseCounts> counts;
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
    std::shared_ptr<const PhraseModel> model;
    std::uint32_t wordCount = 0;
    double bits = 0;
    std::size_t wordsLeft = 0;
};

// Refused before anything is drawn when the tokens are not uniquely
// decodable (then strings and token sequences would not be in bijection),
// when nothing is left to draw from or no passphrase meets the request, or
// when the counts would take beyond the time bound.
std::variant<PreparedPassphrase, PassphraseProblem> PreparePassphrase(
    const PassphraseRequest& request);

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
        do {
            if (!DrawAtMost<kDrawBits>(maxRank_, rank_, draw)) {
                return false;
            }
            model_->counts->Unrank(rank_, scratch_, tokens_);
        } while (!MeetsTheChecked());
        Spell(phrase);
        return true;
    }

private:
    bool MeetsTheChecked() const;
    void Spell(std::string& phrase) const;

    std::shared_ptr<const PhraseModel> model_;
    std::vector<std::uint32_t> maxRank_;
    std::vector<std::uint32_t> rank_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> tokens_;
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
