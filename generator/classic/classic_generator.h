#pragma once

#include <string>

#include "generator/classic/character_source.h"
#include "generator/policy/password_settings.h"
#include "generator/policy/settings_check.h"
#include "generator/random/random_source.h"

namespace tarvolin {

// The literal-steps generator that --seed replays: attempts built character
// by character and rejected whole, exactly as the first version drew them.
// Builds one password into `password` (its storage is reused). On any problem
// `password` is left empty.
//
// Outside SYMBOLS_ONLY the first character is a letter. Under SYMBOLS_NONE a
// drawn symbol is redrawn in place, which gives the same distribution as
// rejecting the whole attempt but in bounded time; SYMBOLS_REQUIRED rejects
// whole attempts that hold no symbol.
Problem GeneratePassword(const PasswordSettings& settings, CandidateSource& candidates,
                         std::string& password);

// The same from a source of its own, for a single password.
Problem GeneratePassword(const PasswordSettings& settings, RandomSource& random,
                         std::string& password);

}  // namespace tarvolin
