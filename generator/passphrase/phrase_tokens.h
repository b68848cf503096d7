#pragma once

// A passphrase's tokens and their types: the words' case forms and the
// separators that the filter keeps, each token's length and what it meets,
// and the classes of tokens that the counts cannot tell apart.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/engine/char_set.h"
#include "generator/engine/string_request.h"
#include "generator/passphrase/token_strings.h"
#include "generator/words/word_case.h"
#include "generator/words/word_list.h"

namespace tarvolin {

// Tokens that the rules cannot tell apart, drawn as one: a word form or a
// separator of one length, adding the same to every required count and
// meeting the run limit alike.
struct TokenClass {
    std::uint32_t length = 0;
    std::vector<std::uint32_t> members;   // indices of the tokens
    std::vector<std::uint32_t> needNext;  // per state of the required counts, the one after
    std::vector<std::int32_t> runNext;    // per run state, the one after; -1 breaks the limit
};

// One kind of gap-or-word: the words' forms or the separators.
struct TokenHalf {
    TokenStrings tokens;
    std::vector<TokenClass> classes;
    std::uint32_t minLength = 0;
    std::uint32_t maxLength = 0;
};

// A token as the totals see it: its length in characters and the
// one-character requirements it meets, a bit each.
struct TokenTally {
    std::uint32_t length = 0;
    std::uint32_t meets = 0;
};

// Requirements a request may have: a class's key holds a field for each, and
// the totals a bit.
inline constexpr std::size_t kMaxRequirements = 12;

// What filters the tokens: the rules' allowed characters, the exclusions and
// the run limit inside a token.
struct TokenFilter {
    std::optional<CharSet> allowed;
    CharSet excluded;
    std::uint32_t maxConsecutive = 0;

    bool Keeps(std::string_view token) const;
};

// The case forms of `words` that the filter keeps, each distinct string once
// (a form that two words share is drawn as often as any other string), into
// `tokens`; returns how many words keep a form.
std::size_t FormWords(const WordList& words, WordCase mode, const TokenFilter& filter,
                      TokenStrings& tokens);

// The distinct characters of `separators` that the filter keeps, into
// `tokens`; the one empty separator when it is empty.
void FormSeparators(std::string_view separators, const TokenFilter& filter, TokenStrings& tokens);

// The run states: a character that can end one token and begin the next,
// with a run long enough that what may follow can still break the limit.
// A shorter run, or one of a character that never crosses a gap, is state 0:
// nothing that follows can break the limit with it, so it is no state at all.
// Where no run can cross a gap, the run limit adds no state.
struct RunChars {
    std::array<int, 256> index{};  // per byte, its character's index, or -1
    std::uint32_t maxConsecutive = 0;
    // Per index, the shortest run that is a state of its own, and that state.
    std::vector<std::uint32_t> shortest;
    std::vector<std::uint32_t> first;
    std::uint32_t states = 1;

    std::uint32_t States() const { return states; }
    int Of(char c) const { return index[static_cast<unsigned char>(c)]; }
    // The state of a run of `run` characters of index `at`, 0 when too short to tell.
    std::int32_t State(int at, std::uint32_t run) const
    {
        const auto i = static_cast<std::size_t>(at);
        return static_cast<std::int32_t>(run < shortest[i] ? 0 : first[i] + run - shortest[i]);
    }
    // The index and the run of a state above 0.
    std::pair<int, std::uint32_t> Running(std::uint32_t state) const
    {
        const auto at = static_cast<std::size_t>(
            std::upper_bound(first.begin(), first.end(), state) - first.begin() - 1);
        return {static_cast<int>(at), shortest[at] + state - first[at]};
    }
};
RunChars FindRunChars(const TokenHalf& words, const TokenHalf& separators, bool joined,
                      std::uint32_t maxConsecutive);

// Each token's length and the requirements it holds a character of.
std::vector<TokenTally> Tallies(const TokenStrings& tokens,
                                const std::vector<Requirement>& requirements);

// The shortest and longest of a half's tokens, in characters.
void Measure(TokenHalf& half, const std::vector<TokenTally>& tallies);

// Groups a half's tokens into classes by all that the counts can see of
// the requirements `kept`, by their indices among the tallies' bits.
void Classify(TokenHalf& half, const std::vector<TokenTally>& tallies,
              const std::vector<Requirement>& requirements, const std::vector<std::uint32_t>& kept,
              const std::vector<std::uint32_t>& strides, std::uint32_t needStates,
              const RunChars& runs);

}  // namespace tarvolin
