#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "generator/engine/char_set.h"
#include "generator/engine/fixed_bits.h"
#include "generator/policy/password_policy.h"
#include "generator/rules/password_rules.h"
#include "generator/words/word_case.h"
#include "generator/words/word_list.h"

namespace tarvolin {

inline constexpr std::uint32_t kMaxPassphraseWords = 64;
// Without a word count, a passphrase has the fewest words that reach this.
inline constexpr FixedBits kDefaultPassphraseBits{64, 0};

// What a passphrase is drawn from. Every distinct string of `wordCount` words
// (each in one of its case forms) with one separator character in each gap,
// that meets the rules, the exclusions and the required counts, is equally
// likely.
struct PassphraseRequest {
    std::shared_ptr<const WordList> words;  // shared: a built-in list is not copied
    std::string separators = "-";           // UTF-8, each character one choice; empty joins
    WordCase wordCase = WordCase::Lower;
    std::optional<std::uint32_t> wordCount;  // else the fewest reaching targetBits
    FixedBits targetBits = kDefaultPassphraseBits;
    CharSet excluded;                    // -x, -B
    ClassRequirements required{};        // --require, over the whole string
    std::optional<PasswordRules> rules;  // --rules
};

// Why a request gives no passphrase; the fields name what conflicts.
struct PassphraseProblem {
    enum Kind {
        Ambiguous,        // `text` of `words` words reads two ways, `readings`
        NoWordLeft,       // every word holds an excluded or disallowed character
        NoSeparatorLeft,  // every separator does
        BadSeparators,    // the separators are not UTF-8
        MinAboveMax,      // minlength `length` above maxlength `limit`
        ClauseUnmet,      // no word or separator holds a character of clause `clause` (from 1)
        ClassUnmet,       // no word or separator holds a character of --require `charClass`
        TooLong,          // `words` words take at least `length` characters, above `limit`
        TooShort,         // `words` words take at most `length` characters, below `limit`
        NoPassphrase,     // no passphrase of `words` words meets everything
        TooComplex,       // beyond the engine's limit `passed`, of `limit`
        BitsUnreachable,  // the most any word count reaches is `bits`, at `words` words
    };
    // The engine's limits, each refused by name as TooComplex: the time
    // bound on a first passphrase (kPasswordBoundMs), the combinations of
    // required counts one table tracks (kMaxNeedStatesPerTable), the requirements
    // (kMaxRequirements), and the pairs of readings that the proof of one reading
    // may visit.
    enum class Limit { Time, NeedStates, Requirements, ReadingPairs };
    Kind kind = NoPassphrase;
    Limit passed = Limit::Time;
    std::uint32_t words = 0;
    std::uint32_t length = 0;
    std::uint32_t limit = 0;
    std::size_t clause = 0;
    CharClass charClass = CharClass::Upper;
    double bits = 0;
    std::string text;
    // Each reading as its words and separators joined by '+': "finer+elated".
    std::array<std::string, 2> readings;
};

}  // namespace tarvolin
