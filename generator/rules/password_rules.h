#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/engine/char_set.h"

namespace tarvolin {

// The named classes of the password-rules language.
enum class RuleClass : std::uint8_t { Upper, Lower, Digit, Special, AsciiPrintable, Unicode };

// One value of `required` or `allowed`: the named classes it lists and the
// characters of its custom classes (`[...]`), printable ASCII and the space.
// They are kept apart because only a custom class brings a space into a
// password.
struct ClassList {
    std::uint8_t named = 0;  // bit 1 << RuleClass
    CharSet custom;
    friend bool operator==(const ClassList&, const ClassList&) = default;

    bool Has(RuleClass c) const { return (named >> static_cast<unsigned>(c) & 1u) != 0; }
    void Add(RuleClass c)
    {
        named = static_cast<std::uint8_t>(named | 1u << static_cast<unsigned>(c));
    }
};

// What a rules text means, read as the language's reference parser reads it.
struct PasswordRules {
    // Each clause must be met by at least one character; the classes inside
    // one clause are alternatives.
    std::vector<ClassList> required;
    // The union of every `allowed` value; nothing when no `allowed` was given.
    std::optional<ClassList> allowed;
    // The largest minlength, the smallest maxlength and max-consecutive; a
    // property whose value is empty or 0 is dropped.
    std::optional<std::uint32_t> minLength;
    std::optional<std::uint32_t> maxLength;
    std::optional<std::uint32_t> maxConsecutive;
    // Characters outside printable ASCII met inside custom classes, which are
    // ignored: each once, in the order met, as UTF-8 (a byte that is not
    // valid UTF-8 is kept as it is).
    std::vector<std::string> ignored;

    friend bool operator==(const PasswordRules&, const PasswordRules&) = default;
};

// Why a rules text was refused, and where: `offset` is the index, in bytes
// from 0, of the character where the parser expected something else. The
// front end turns it into a message ("at character offset + 1").
enum class RulesExpected : std::uint8_t {
    PropertyName,     // a name where something else stands
    KnownProperty,    // `name` is not a property of the language
    Colon,            // a `:` after the property `name`
    ClassName,        // a class name or `[` (`name` is the unknown word, if any)
    ClassEnd,         // a `]` closing the custom class opened earlier
    DashFirst,        // a `-` inside a custom class that is not its first character
    ClassAfterComma,  // a class after a `,` (a trailing comma)
    Number,           // a decimal number as the value of `name`
    Separator,        // a `;` or the end after a value
};

struct RulesError {
    RulesExpected expected = RulesExpected::PropertyName;
    std::size_t offset = 0;
    std::string name;  // the property or word in question, if any
    friend bool operator==(const RulesError&, const RulesError&) = default;
};

std::variant<PasswordRules, RulesError> ParsePasswordRules(std::string_view text);

// The rules in one canonical spelling, which parses back to the same rules
// (less `ignored`, whose characters it leaves out).
std::string CanonicalRules(const PasswordRules& rules);

// The characters a password of the rules may hold: printable ASCII from `!`
// to `~`, and the space once a custom class of the rules names it. Only a
// custom class brings the space in; `special` and `ascii-printable` never do.
CharSet RulesAlphabet(const PasswordRules& rules);

// The characters of `alphabet` that a class list stands for. As the
// language reads them, `special` is every one that is not a letter or a
// digit, `ascii-printable` (and `unicode`, read as it) every one: so the
// space, once the alphabet holds it, meets them as it meets a custom class.
CharSet ClassChars(const ClassList& classes, const CharSet& alphabet);

// The characters a class list brings into a password by itself: its classes
// within printable ASCII and the space when its own custom class names it.
CharSet PasswordChars(const ClassList& classes);

}  // namespace tarvolin
