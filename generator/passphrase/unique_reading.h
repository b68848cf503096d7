#pragma once

// The proof that every passphrase of a request reads one way, or a string
// that reads two.

#include <array>
#include <cstddef>
#include <cstdint>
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

// What two readings must both fit to matter: the request's word count, and
// its range of lengths in characters. Nothing else of the request is in the
// proof, so a witness may break one of its other clauses.
struct ReadingBounds {
    std::uint32_t words = 0;
    std::uint64_t minLength = 0;
    std::optional<std::uint64_t> maxLength;
};

// Whether some string made of `forms` (distinct, non-empty) with one of
// `separators` (distinct characters as UTF-8, or the single empty separator
// that joins) in each gap has two readings of `bounds.words` words each,
// within the bounds' lengths. Nothing when none has: then the strings of that
// many words and the sequences of tokens are in bijection. Otherwise such a
// string, with two of its readings.
//
// The Sardinas-Patterson test of the code {form + separator} and
// {form + end} settles first whether any string reads two ways: pairs of
// positions in the forms' trie, parted where one reading ends a word and the
// other goes on, ambiguous exactly when a parted pair comes back together or
// both end at once. Only when some string does, the pairs are searched again
// counting each reading's words and the characters read, so that the
// witness has the request's word count and length; the words that pad it
// to that count are common to both readings. `tooComplex` is set when a
// search would pass `maxPairs` pairs without an answer.
std::optional<TwoReadings> FindTwoReadings(const TokenStrings& forms,
                                           const TokenStrings& separators,
                                           const ReadingBounds& bounds, std::size_t maxPairs,
                                           bool& tooComplex);

// A reading as its parts joined by '+', an empty separator left out:
// "finer+elated", "drop+-+down".
std::string JoinReading(const std::vector<std::string>& reading);

}  // namespace tarvolin
