#pragma once

// The choice of a passphrase's word count, and the counts that draw it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "generator/engine/cost_model.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/passphrase/phrase_totals.h"

namespace tarvolin {

// A refusal of `kind`; TooComplex names the time bound unless said otherwise.
PassphraseProblem Problem(PassphraseProblem::Kind kind, std::uint32_t words = 0);

// What must be met: each required clause of the rules, then each count of
// --require; beside each, the problem when no token holds its characters.
struct Requirements {
    std::vector<Requirement> list;
    std::vector<PassphraseProblem> unmet;
};

// Whether a token of `tallies` meets requirement r.
bool MetBy(const std::vector<TokenTally>& tallies, std::size_t r);

// Whether the words and the separators can be drawn apart, as two sequences
// counted on their own: when no requirement is met by both, and neither a
// length range nor a run across a gap ties one to the other. Their counts
// then multiply, and so do their tables' sizes rather than their states.
bool DrawnApart(const PassphraseRequest& request, const std::vector<TokenTally>& words,
                const std::vector<TokenTally>& separators, const RunChars& runs);

// Whether the words and the separators can be counted as two sequences, the
// words' going on into the separators' from the counts that they leave:
// when no run across a gap ties one to the other and every separator has one
// length (so that a length range is the words' alone), whatever requirements
// both meet.
bool CountedInTurn(const TokenHalf& separators, const RunChars& runs);

// Which requirements the counts must track, the others checked once a
// sequence is drawn, and it drawn again if they fail: the fewest, such that
// the draws and redraws take at most kMaxExtraRandomnessPercent more randomness
// than the entropy, in hundredths. All of them when nothing meets them all.
inline constexpr std::uint32_t kMaxExtraRandomnessPercent = 1;
std::uint32_t ChooseTracked(const std::vector<BigCount>& avoiding);

// Combinations of the required counts that one of a passphrase's tables may
// track. A limit of its own beside the characters' StringModel::kMaxNeedStates,
// which holds for a whole request: a passphrase may count its words and its
// separators in two tables, and its moves are classes of tokens rather than
// characters.
inline constexpr std::uint64_t kMaxNeedStatesPerTable = std::uint64_t{1} << 14;

using Prepared = std::variant<PreparedPassphrase, PassphraseProblem>;

// Chooses the word count and builds its counts. Without runs that cross a
// gap, one-character requirements are totalled with no table, and the
// tables leave out those that nearly every draw meets anyway; otherwise the
// tables track every requirement and give the totals themselves. Where one
// table of the words and separators together would pass `budget` and they
// can be counted in turn, they are: with no length range, within the limits
// whatever the time.
class WordCountPlanner {
public:
    WordCountPlanner(const PassphraseRequest& request, std::shared_ptr<PhraseTables> model,
                     Requirements requirements, std::vector<TokenTally> wordTallies,
                     std::vector<TokenTally> separatorTallies, const RunChars& runs,
                     std::size_t wordsLeft, bool apart, bool inTurn, Cost budget)
        : request_(request),
          model_(std::move(model)),
          requirements_(std::move(requirements.list)),
          runs_(runs),
          wordsLeft_(wordsLeft),
          wordTallies_(std::move(wordTallies)),
          separatorTallies_(std::move(separatorTallies)),
          all_((std::uint32_t{1} << requirements_.size()) - 1),
          totalled_(std::all_of(requirements_.begin(), requirements_.end(), OfOne) &&
                    runs.States() == 1),
          apart_(apart && !totalled_),
          inTurn_(inTurn && !totalled_),
          budget_(budget),
          shape_{&model_->words, &model_->separators, {}, 1, runs.States(), 0, false},
          mostByWord_(requirements_.size(), 0),
          mostBySeparator_(requirements_.size(), 0)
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
        std::optional<PhraseCounts> separatorCounts;  // drawn apart or in turn
        std::vector<std::uint32_t> separatorsStart;   // in turn
        bool affordable = true;
    };

    static bool OfOne(const Requirement& r) { return r.count == 1; }

    Prepared PlanWords(std::uint32_t words);
    Prepared Search();
    Option OptionAt(std::uint32_t words);
    Option ApartAt(std::uint32_t words);
    Option InTurnAt(std::uint32_t words);
    void ClassifyApart();
    std::vector<std::uint32_t> SeparatorsStart() const;
    std::optional<LengthRule> WordsLengthFor(std::uint32_t words) const;
    bool JointCanFit(std::uint32_t words) const;
    bool WithinBudget(std::uint64_t tableOperations) const;
    Prepared Take(std::uint32_t words, Option o);
    void ClassifyFor(std::uint32_t tracked);
    bool Reachable(std::uint32_t words) const;
    bool AffordableAt(std::uint32_t words);

    const PassphraseRequest& request_;
    std::shared_ptr<PhraseTables> model_;
    std::vector<Requirement> requirements_;
    RunChars runs_;
    std::size_t wordsLeft_;
    std::vector<TokenTally> wordTallies_;
    std::vector<TokenTally> separatorTallies_;
    std::uint32_t all_;
    bool totalled_;
    bool apart_;
    bool inTurn_;
    Cost budget_;
    bool classifiedApart_ = false;
    std::uint64_t tableOperations_ = 0;  // of the tables last costed
    // Apart, what each half tracks: the requirements its tokens meet, and
    // their strides in its states.
    struct Tracked {
        std::vector<std::uint32_t> kept;
        std::vector<std::uint32_t> strides;
        std::uint32_t states = 1;
    };
    Tracked wordTracked_;
    Tracked separatorTracked_;
    LengthWindow window_;
    PhraseModel shape_;
    std::optional<std::uint32_t> classifiedFor_;
    // With every requirement tracked, the most a word and a separator add
    // to each count: fewer words than these need have no passphrase, and no
    // table is built to find that out.
    std::vector<std::uint32_t> mostByWord_;
    std::vector<std::uint32_t> mostBySeparator_;
};

}  // namespace tarvolin
