#pragma once

#include <bit>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "generator/alphabet.h"
#include "generator/password_settings.h"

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

// The settings plus what a site's policy adds: characters that never appear
// and classes that each occur at least once.
struct PasswordPolicy {
    PasswordSettings settings;
    std::bitset<128> excluded;  // by ASCII code; bytes outside the alphabet change nothing
    ClassSet required;          // SYMBOLS_REQUIRED adds Symbol on top of these

    void Exclude(std::string_view ascii)
    {
        for (const char c : ascii) {
            if (const auto code = static_cast<unsigned char>(c); code < excluded.size()) {
                excluded.set(code);
            }
        }
    }
    bool IsExcluded(char c) const
    {
        const auto code = static_cast<unsigned char>(c);
        return code < excluded.size() && excluded.test(code);
    }
    friend bool operator==(const PasswordPolicy&, const PasswordPolicy&) = default;
};

// Every class the password must hold, the symbol mode's included.
constexpr ClassSet RequiredClasses(const PasswordPolicy& policy)
{
    ClassSet classes = policy.required;
    if (policy.settings.symbolMode == SYMBOLS_REQUIRED) {
        classes.Add(CharClass::Symbol);
    }
    return classes;
}

// True when the policy adds nothing to its settings (no member of the
// alphabet excluded, no class required beyond the symbol mode's), so the
// settings' own generation steps give its distribution.
bool AddsNothing(const PasswordPolicy& policy);

}  // namespace tarvolin
