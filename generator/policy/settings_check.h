#pragma once

#include "generator/policy/password_settings.h"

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

}  // namespace tarvolin
