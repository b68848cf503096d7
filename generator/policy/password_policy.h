#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "generator/policy/alphabet.h"
#include "generator/engine/char_set.h"
#include "generator/policy/password_settings.h"

namespace tarvolin {

// The four classes a password's characters fall into.
enum class CharClass : std::uint8_t { Upper, Lower, Digit, Symbol };
inline constexpr int kCharClassCount = 4;
inline constexpr CharClass kAllClasses[kCharClassCount] = {CharClass::Upper, CharClass::Lower,
                                                           CharClass::Digit, CharClass::Symbol};

constexpr CharClass ClassOf(char c)
{
    return IsUpper(c)   ? CharClass::Upper
           : IsLower(c) ? CharClass::Lower
           : IsDigit(c) ? CharClass::Digit
                        : CharClass::Symbol;
}

// A set of classes, one bit per class.
class ClassSet {
public:
    constexpr ClassSet() = default;
    // The bit of class c in Bits().
    static constexpr unsigned Mask(CharClass c) { return 1u << static_cast<unsigned>(c); }

    constexpr bool Has(CharClass c) const { return (bits_ & Mask(c)) != 0; }
    constexpr void Add(CharClass c) { bits_ = static_cast<std::uint8_t>(bits_ | Mask(c)); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr int Size() const { return std::popcount(bits_); }
    constexpr std::uint8_t Bits() const { return bits_; }
    friend constexpr bool operator==(ClassSet, ClassSet) = default;

private:
    std::uint8_t bits_ = 0;
};

// The look-alikes that --no-ambiguous leaves out: zero and capital O, one,
// capital I, small L and the vertical bar.
inline constexpr std::string_view kAmbiguousCharacters = "0O1Il|";

// How many characters of each class a password must hold at least; 0 for a
// class not required.
using ClassRequirements = std::array<std::uint32_t, kCharClassCount>;

// The settings plus what a site's policy adds: characters that never appear
// and classes that each occur at least a given number of times.
struct PasswordPolicy {
    PasswordSettings settings;
    CharSet excluded;              // bytes outside the alphabet change nothing
    ClassRequirements required{};  // SYMBOLS_REQUIRED asks for one symbol on top of these

    void Exclude(std::string_view ascii) { excluded.Add(ascii); }
    bool IsExcluded(char c) const { return excluded.Has(c); }
    void Require(CharClass c, std::uint32_t count = 1)
    {
        required[static_cast<std::size_t>(c)] = count;
    }
    friend bool operator==(const PasswordPolicy&, const PasswordPolicy&) = default;
};

// How many of class c the password must hold, the symbol mode's included.
constexpr std::uint32_t RequiredCount(const PasswordPolicy& policy, CharClass c)
{
    const std::uint32_t count = policy.required[static_cast<std::size_t>(c)];
    const bool bySymbolMode =
        c == CharClass::Symbol && policy.settings.symbolMode == SYMBOLS_REQUIRED;
    return bySymbolMode && count == 0 ? 1 : count;
}

// Every class the password must hold, the symbol mode's included.
constexpr ClassSet RequiredClasses(const PasswordPolicy& policy)
{
    ClassSet classes;
    for (const CharClass c : kAllClasses) {
        if (RequiredCount(policy, c) > 0) {
            classes.Add(c);
        }
    }
    return classes;
}

// True when the policy adds nothing to its settings (no member of the
// alphabet excluded, no class required beyond the symbol mode's single
// symbol), so the settings' own generation steps give its distribution.
bool AddsNothing(const PasswordPolicy& policy);

}  // namespace tarvolin
