#pragma once

// The automaton that a passphrase's counts walk: its states, and the halves
// of tokens whose classes move between them.

#include <cstdint>

#include "generator/passphrase/phrase_tokens.h"

namespace tarvolin {

// How the length counts: not at all, or the characters so far within
// [0, cap], where a passphrase is accepted from `min` on. With `max`, a
// length above cap is dropped; without, lengths stop at cap = min, as more
// no longer matters.
struct LengthRule {
    bool tracked = false;
    bool hasMax = false;
    std::uint32_t min = 0;
    std::uint32_t cap = 0;

    // The length after `length` more characters, or -1 past the maximum.
    std::int64_t After(std::uint32_t at, std::uint32_t length) const
    {
        if (!tracked) {
            return 0;
        }
        const std::uint64_t sum = std::uint64_t{at} + length;
        if (hasMax) {
            return sum <= cap ? static_cast<std::int64_t>(sum) : -1;
        }
        return static_cast<std::int64_t>(sum < cap ? sum : cap);
    }
};

// What the counts of a passphrase track, as an automaton whose moves are the
// tokens' classes: the length so far, the states of the required counts (the
// last one has them all) and of the run limit (0: none running).
struct PhraseModel {
    const TokenHalf* words;
    const TokenHalf* separators;
    LengthRule length;
    std::uint32_t needStates = 1;
    std::uint32_t runStates = 1;
    std::uint32_t wordCount = 0;
    // Every requirement asks for one character, so that a state of the
    // required counts is the set of those met (a bit each).
    bool needsAreSets = false;
};

}  // namespace tarvolin
