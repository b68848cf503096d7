#pragma once

#include <cstdint>

#include "generator/policy/alphabet.h"

namespace tarvolin {

// The values are also the radio-button positions and the settings-file bytes.
enum CaseMode : std::int32_t {
    CASE_UPPER_ONLY = 0,
    CASE_LOWER_ONLY = 1,
    CASE_BOTH = 2,
};

enum SymbolMode : std::int32_t {
    SYMBOLS_NONE = 0,
    SYMBOLS_REQUIRED = 1,
    SYMBOLS_ONLY = 2,
};

// Signed fields on purpose: a settings file or an unchecked radio group can
// hand us any value, and CheckSettings is what rejects it.
struct PasswordSettings {
    std::uint32_t length = 8;
    std::int32_t caseMode = CASE_BOTH;
    std::int32_t symbolMode = SYMBOLS_NONE;

    friend bool operator==(const PasswordSettings&, const PasswordSettings&) = default;
};

// Each mode has three values, 0 to 2.
inline constexpr std::int32_t kModeCount = 3;

// Whether a caseMode or symbolMode value names a mode.
constexpr bool IsMode(std::int32_t value)
{
    return value >= 0 && value < kModeCount;
}

// A drawn character as the case mode shapes it: letters are folded under
// upper or lower case only, everything else passes unchanged.
constexpr char ShapeCase(char c, std::int32_t caseMode)
{
    switch (caseMode) {
    case CASE_UPPER_ONLY: return ToUpperAscii(c);
    case CASE_LOWER_ONLY: return ToLowerAscii(c);
    default: return c;
    }
}

inline constexpr std::uint32_t kMinLength = 1;
inline constexpr std::uint32_t kMaxLength = 65535;
// Under SYMBOLS_REQUIRED: the first character is a letter, so the symbol
// needs a second one.
inline constexpr std::uint32_t kMinLengthWithSymbol = 2;

}  // namespace tarvolin
