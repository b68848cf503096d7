#pragma once

#include <cstdint>
#include <optional>

#include "generator/alphabet.h"
#include "generator/random_source.h"

namespace tarvolin {

// Each draw returns nothing when the random source has failed.

// A uniformly chosen member of the alphabet: bytes outside it are redrawn.
inline std::optional<char> DrawCandidate(RandomSource& random)
{
    for (;;) {
        const auto byte = random.NextByte();
        if (!byte) {
            return std::nullopt;
        }
        const char c = static_cast<char>(*byte);
        if (IsCandidate(c)) {
            return c;
        }
    }
}

// A uniformly chosen one of the 30 symbols.
inline std::optional<char> DrawSymbol(RandomSource& random)
{
    for (;;) {
        const auto c = DrawCandidate(random);
        if (!c || IsSymbol(*c)) {
            return c;
        }
    }
}

// The case-shaped draws: letters are mapped after drawing, so under upper or
// lower case each letter is twice as likely as a digit or a symbol.
inline std::optional<char> DrawShaped(RandomSource& random, std::int32_t caseMode)
{
    const auto c = DrawCandidate(random);
    if (!c) {
        return c;
    }
    switch (caseMode) {
    case 0: return ToUpperAscii(*c);
    case 1: return ToLowerAscii(*c);
    default: return c;
    }
}

}  // namespace tarvolin
