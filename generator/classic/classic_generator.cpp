/*
 * Builds one password to PasswordSettings, with checking first. SYMBOLS_ONLY fills the length with
 * symbols. Other modes build attempts with FillAttempt, repeated under SYMBOLS_REQUIRED until one
 * holds a symbol. A failed draw clears the password and returns RandomSourceFailed.
 */
#include "generator/classic/classic_generator.h"

#include <algorithm>

namespace tarvolin {

namespace {

bool FillSymbols(std::uint32_t length, CandidateSource& candidates, std::string& password)
{
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto c = DrawSymbol(candidates);
        if (!c) {
            return false;
        }
        password.push_back(*c);
    }
    return true;
}

// One attempt: a letter first, then `length - 1` shaped draws.
bool FillAttempt(const PasswordSettings& settings, CandidateSource& candidates,
                 std::string& password)
{
    const bool redrawSymbols = settings.symbolMode == SYMBOLS_NONE;
    password.clear();
    while (password.size() < settings.length) {
        const auto c = DrawShaped(candidates, settings.caseMode);
        if (!c) {
            return false;
        }
        // The first character is redrawn until it is a letter, and later symbols are dropped only
        // under SYMBOLS_NONE. The loop ends only once length characters are kept.
        const bool rejected = password.empty() ? !IsLetter(*c) : (redrawSymbols && IsSymbol(*c));
        if (!rejected) {
            password.push_back(*c);
        }
    }
    return true;
}

}  // namespace

Problem GeneratePassword(const PasswordSettings& settings, CandidateSource& candidates,
                         std::string& password)
{
    password.clear();
    // An invalid setting returns before any draw, leaving the password empty.
    if (const Problem problem = CheckSettings(settings); problem != Problem::None) {
        return problem;
    }
    password.reserve(settings.length);

    bool drawn = false;
    if (settings.symbolMode == SYMBOLS_ONLY) {
        drawn = FillSymbols(settings.length, candidates, password);
    } else {
        // Each attempt starts from an empty password, and a failed draw ends the loop at once.
        do {
            drawn = FillAttempt(settings, candidates, password);
        } while (drawn && settings.symbolMode == SYMBOLS_REQUIRED &&
                 std::none_of(password.begin(), password.end(), IsSymbol));
    }
    if (!drawn) {
        password.clear();
        return Problem::RandomSourceFailed;
    }
    return Problem::None;
}

Problem GeneratePassword(const PasswordSettings& settings, RandomSource& random,
                         std::string& password)
{
    // A fresh CandidateSource sifts the block anew, so a run of passwords should pass one shared
    // source instead.
    CandidateSource candidates(random);
    return GeneratePassword(settings, candidates, password);
}

}  // namespace tarvolin
