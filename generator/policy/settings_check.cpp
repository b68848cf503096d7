/*
 * Checks modes first, then the length range, then the symbol length, so a bad mode is reported
 * even when the length is also wrong.
 */
#include "generator/policy/settings_check.h"

namespace tarvolin {

Problem CheckSettings(const PasswordSettings& settings)
{
    if (!IsMode(settings.caseMode) || !IsMode(settings.symbolMode)) {
        return Problem::InvalidMode;
    }
    if (settings.length < kMinLength || settings.length > kMaxLength) {
        return Problem::LengthOutOfRange;
    }
    // CheckPolicy lets this case through to report it as TooFewPositions.
    if (settings.symbolMode == SYMBOLS_REQUIRED && settings.length < kMinLengthWithSymbol) {
        return Problem::SymbolNeedsTwoCharacters;
    }
    return Problem::None;
}

}  // namespace tarvolin
