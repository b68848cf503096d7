#pragma once

#include <cstdint>
#include <optional>

#include "generator/alphabet.h"
#include "generator/password_settings.h"
#include "generator/random_source.h"

namespace tarvolin {

// Each draw returns nothing when the random source has failed.

inline constexpr ByteSet kCandidateBytes = [] {
    ByteSet set{};
    for (int b = 0; b < 256; ++b) {
        set[static_cast<std::size_t>(b)] = IsCandidate(static_cast<char>(b)) ? 1 : 0;
    }
    return set;
}();

// A uniformly chosen member of the alphabet: bytes outside it are redrawn.
inline std::optional<char> DrawCandidate(RandomSource& random)
{
    const auto byte = random.NextByteIn(kCandidateBytes);
    return byte ? std::optional<char>(static_cast<char>(*byte)) : std::nullopt;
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
    return c ? std::optional<char>(ShapeCase(*c, caseMode)) : c;
}

}  // namespace tarvolin
