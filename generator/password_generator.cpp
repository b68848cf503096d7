/*
 * Builds one password from its settings. CheckSettings refuses bad modes and lengths first;
 * GeneratePassword then fills every position with symbols under SYMBOLS_ONLY, or else repeats
 * FillAttempt until an attempt holds a symbol when SYMBOLS_REQUIRED. A failed random draw clears
 * the password and yields RandomSourceFailed.
 */
#include "generator/password_generator.h"

#include <algorithm>

#include "generator/character_source.h"

namespace tarvolin {

namespace {

// Appends `length` symbol draws and returns false at the first failed draw, leaving a partial
// password that the caller clears.
bool FillSymbols(std::uint32_t length, RandomSource& random, std::string& password)
{
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto c = DrawSymbol(random);
        if (!c) {
            return false;
        }
        password.push_back(*c);
    }
    return true;
}

// One attempt: a letter first, then `length - 1` shaped draws.
bool FillAttempt(const PasswordSettings& settings, RandomSource& random, std::string& password)
{
    const bool redrawSymbols = settings.symbolMode == SYMBOLS_NONE;
    password.clear();
    while (password.size() < settings.length) {
        const auto c = DrawShaped(random, settings.caseMode);
        if (!c) {
            return false;
        }
        // The first position keeps only letters, and later ones drop symbols only under
        // SYMBOLS_NONE. A rejected draw is retried at the same position.
        const bool rejected = password.empty() ? !IsLetter(*c) : (redrawSymbols && IsSymbol(*c));
        if (!rejected) {
            password.push_back(*c);
        }
    }
    return true;
}

}  // namespace

Problem CheckSettings(const PasswordSettings& settings)
{
    if (!IsMode(settings.caseMode) || !IsMode(settings.symbolMode)) {
        return Problem::InvalidMode;
    }
    if (settings.length < kMinLength || settings.length > kMaxLength) {
        return Problem::LengthOutOfRange;
    }
    if (settings.symbolMode == SYMBOLS_REQUIRED && settings.length < kMinLengthWithSymbol) {
        return Problem::SymbolNeedsTwoCharacters;
    }
    return Problem::None;
}

Problem GeneratePassword(const PasswordSettings& settings, RandomSource& random,
                         std::string& password)
{
    password.clear();
    if (const Problem problem = CheckSettings(settings); problem != Problem::None) {
        return problem;
    }
    password.reserve(settings.length);

    bool drawn = false;
    if (settings.symbolMode == SYMBOLS_ONLY) {
        drawn = FillSymbols(settings.length, random, password);
    } else {
        // FillAttempt clears the password each time, so every retried attempt starts over.
        do {
            drawn = FillAttempt(settings, random, password);
        } while (drawn && settings.symbolMode == SYMBOLS_REQUIRED &&
                 std::none_of(password.begin(), password.end(), IsSymbol));
    }
    if (!drawn) {
        password.clear();
        return Problem::RandomSourceFailed;
    }
    return Problem::None;
}

}  // namespace tarvolin
