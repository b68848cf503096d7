#pragma once

#include <cstdint>
#include <optional>

#include "generator/classic/byte_sifter.h"
#include "generator/policy/alphabet.h"
#include "generator/policy/password_settings.h"
#include "generator/random/random_source.h"

namespace tarvolin {

inline constexpr ByteSet kCandidateBytes = [] {
    ByteSet set{};
    for (int b = 0; b < 256; ++b) {
        set[static_cast<std::size_t>(b)] = IsCandidate(static_cast<char>(b)) ? 1 : 0;
    }
    return set;
}();

// The alphabet's characters from a random source, each byte outside the
// alphabet skipped. Keep one for a run of passwords: its sifting of the
// source's block carries over from one password to the next.
class CandidateSource {
public:
    explicit CandidateSource(RandomSource& random) : random_(random) {}

    // A uniformly chosen member of the alphabet, or nothing once the source
    // has failed.
    std::optional<char> Draw()
    {
        const auto byte = sifter_.Next(random_);
        return byte ? std::optional<char>(static_cast<char>(*byte)) : std::nullopt;
    }

private:
    RandomSource& random_;
    ByteSifter sifter_{kCandidateBytes};
};

// Each draw returns nothing when the random source has failed.

// A uniformly chosen member of the alphabet: bytes outside it are redrawn.
inline std::optional<char> DrawCandidate(CandidateSource& candidates)
{
    return candidates.Draw();
}

// A uniformly chosen one of the 30 symbols.
inline std::optional<char> DrawSymbol(CandidateSource& candidates)
{
    for (;;) {
        const auto c = DrawCandidate(candidates);
        if (!c || IsSymbol(*c)) {
            return c;
        }
    }
}

// The case-shaped draws: letters are mapped after drawing, so under upper or
// lower case each letter is twice as likely as a digit or a symbol.
inline std::optional<char> DrawShaped(CandidateSource& candidates, std::int32_t caseMode)
{
    const auto c = DrawCandidate(candidates);
    return c ? std::optional<char>(ShapeCase(*c, caseMode)) : c;
}

// The same draws straight from a source, for a single character: each sifts
// the source's block afresh, so a run of draws keeps a CandidateSource.
inline std::optional<char> DrawCandidate(RandomSource& random)
{
    CandidateSource candidates(random);
    return DrawCandidate(candidates);
}

inline std::optional<char> DrawSymbol(RandomSource& random)
{
    CandidateSource candidates(random);
    return DrawSymbol(candidates);
}

inline std::optional<char> DrawShaped(RandomSource& random, std::int32_t caseMode)
{
    CandidateSource candidates(random);
    return DrawShaped(candidates, caseMode);
}

}  // namespace tarvolin
