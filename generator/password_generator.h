#pragma once

#include <string>

#include "generator/password_settings.h"
#include "generator/random_source.h"

namespace tarvolin {

// Why a request produced no password. Each front end owns the texts it shows.
enum class Problem {
    None,
    LengthOutOfRange,
    SymbolNeedsTwoCharacters,
    InvalidMode,
    RandomSourceFailed,
    // Policies that no password can meet (CheckPolicy).
    RequiredClassRuledOutByCase,
    RequiredClassRuledOutBySymbols,
    RequiredClassExcluded,
    NoFirstLetterLeft,
    NoSymbolLeft,
    TooFewPositions,
    // More required characters at once than the sampler's counts can track.
    TooManyRequired,
};

// Refuses requests that are invalid or can never be met, before any draw.
Problem CheckSettings(const PasswordSettings& settings);

// Builds one password into `password` (its storage is reused). On any problem
// `password` is left empty.
//
// Outside SYMBOLS_ONLY the first character is a letter. Under SYMBOLS_NONE a
// drawn symbol is redrawn in place, which gives the same distribution as
// rejecting the whole attempt but in bounded time; SYMBOLS_REQUIRED rejects
// whole attempts that hold no symbol.
Problem GeneratePassword(const PasswordSettings& settings, RandomSource& random,
                         std::string& password);

}  // namespace tarvolin
