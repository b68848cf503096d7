#pragma once

// A request's tokens made ready for the counts: the words' case forms and the
// separators that the filter keeps, each token's length and what it meets,
// and the classes of tokens that the counts cannot tell apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "generator/engine/char_set.h"
#include "generator/engine/string_request.h"
#include "generator/passphrase/passphrase_counts.h"
#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/token_strings.h"
#include "generator/words/word_case.h"
#include "generator/words/word_list.h"

namespace tarvolin {

// Requirements the counts may track: each at least doubles the states.
inline constexpr std::size_t kMaxNeeds = 12;

// What filters the tokens: the rules' allowed characters, the exclusions and
// the run limit inside a token.
struct TokenFilter {
    std::optional<CharSet> allowed;
    CharSet excluded;
    std::uint32_t maxRun = 0;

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

// The run state's characters: those that can end one token and begin the
// next, so that a run may cross between them.
struct RunChars {
    std::array<int, 256> index{};
    std::uint32_t count = 0;
    std::uint32_t limit = 0;

    std::uint32_t States() const { return 1 + count * limit; }
    int Of(char c) const { return index[static_cast<unsigned char>(c)]; }
    std::int32_t State(int at, std::uint32_t run) const
    {
        return static_cast<std::int32_t>(1 + static_cast<std::uint32_t>(at) * limit + run - 1);
    }
};
RunChars FindRunChars(const TokenHalf& words, const TokenHalf& separators, bool joined,
                      std::uint32_t limit);

// Each token's length and the requirements it holds a character of.
std::vector<TokenTally> Tallies(const TokenStrings& tokens, const std::vector<Requirement>& needs);

// The shortest and longest of a half's tokens, in characters.
void Measure(TokenHalf& half, const std::vector<TokenTally>& tallies);

// Groups a half's tokens into classes by all that the counts can see of
// the requirements `kept`, by their indices among the tallies' bits.
void Classify(TokenHalf& half, const std::vector<TokenTally>& tallies,
              const std::vector<Requirement>& needs, const std::vector<std::uint32_t>& kept,
              const std::vector<std::uint32_t>& strides, std::uint32_t needStates,
              const RunChars& runs);

}  // namespace tarvolin
