#pragma once

#include <cstdint>

namespace tarvolin {

// Unicode's simple case mappings (one code point to one), the same under
// every locale: ı and i both upper-case to I, İ lower-cases to i. A code point
// without a mapping maps to itself.
char32_t SimpleUpper(char32_t point);
char32_t SimpleLower(char32_t point);
char32_t SimpleTitle(char32_t point);

// The canonical combining class: 0 for a starter.
std::uint8_t CombiningClass(char32_t point);

// A format character (general category Cf): U+200B, U+FEFF, U+00AD and the like.
bool IsFormatCharacter(char32_t point);

// A space that is not U+0020 (Zs, Zl, Zp): U+00A0, U+3000, U+2028 and the like.
bool IsOtherSpace(char32_t point);

// A combining mark (Mn, Mc, Me).
bool IsCombiningMark(char32_t point);

// Whether NFC can change `point` together with what comes before it: it has
// a non-zero combining class, or composes as the second of a pair (U+0301,
// a Hangul vowel or final jamo). Text that starts with anything else stays
// NFC when joined after NFC text.
bool ComposesWithPrevious(char32_t point);

// Hangul syllables, composed and decomposed by arithmetic rather than tables.
namespace hangul {
inline constexpr char32_t kSyllableBase = 0xac00;
inline constexpr char32_t kLeadBase = 0x1100;
inline constexpr char32_t kVowelBase = 0x1161;
inline constexpr char32_t kTrailBase = 0x11a7;  // one before the first final jamo
inline constexpr char32_t kLeads = 19;
inline constexpr char32_t kVowels = 21;
inline constexpr char32_t kTrails = 28;  // the first stands for none
inline constexpr char32_t kSyllables = kLeads * kVowels * kTrails;

constexpr bool IsSyllable(char32_t p)
{
    return p >= kSyllableBase && p < kSyllableBase + kSyllables;
}
constexpr bool IsLead(char32_t p)
{
    return p >= kLeadBase && p < kLeadBase + kLeads;
}
constexpr bool IsVowel(char32_t p)
{
    return p >= kVowelBase && p < kVowelBase + kVowels;
}
constexpr bool IsTrail(char32_t p)
{
    return p > kTrailBase && p < kTrailBase + kTrails;
}
}  // namespace hangul

}  // namespace tarvolin
