#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "generator/passphrase/token_strings.h"

namespace tarvolin {

// Two readings of one string: each its words and separators, as
// [word, separator, word, ..., word].
struct TwoReadings {
    std::string text;
    std::array<std::vector<std::string>, 2> readings;
};

// Whether every string made of `forms` (distinct, non-empty) with one of
// `separators` (distinct characters as UTF-8, or the single empty separator
// that joins) in each gap has one reading only, whatever its number of words.
// This is the Sardinas-Patterson test of the code {form + separator} and
// {form + end}, run on pairs of positions in the forms' trie: two readings
// part where one ends a word and the other goes on, and the string is
// ambiguous exactly when some parted pair comes back together or both end
// at once. Nothing when the code is uniquely decodable; otherwise the
// shortest such string found, with two of its readings. `tooComplex` is set
// when the search would pass `maxPairs` pairs without an answer.
std::optional<TwoReadings> FindTwoReadings(const TokenStrings& forms,
                                           const TokenStrings& separators, std::size_t maxPairs,
                                           bool& tooComplex);

// A reading as its parts joined by '+', an empty separator left out:
// "finer+elated", "drop+-+down".
std::string JoinReading(const std::vector<std::string>& reading);

}  // namespace tarvolin
