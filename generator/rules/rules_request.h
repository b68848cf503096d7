#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

#include "generator/engine/char_set.h"
#include "generator/policy/password_policy.h"
#include "generator/rules/password_rules.h"
#include "generator/engine/string_request.h"

namespace tarvolin {

// Without -l a password of a site's rules has this length, raised to its
// minlength and lowered to its maxlength.
inline constexpr std::uint32_t kDefaultRulesLength = 20;
// The longest password of a site's rules. The exact counts behind it grow
// with the square of the length; at this length they still take well under
// the 10 ms a password may cost, and no site in the rules we know asks for
// more than 225 characters.
inline constexpr std::uint32_t kMaxRulesLength = 1024;

// What the command line adds to a site's rules.
struct RulesOptions {
    std::optional<std::uint32_t> length;  // -l
    CharSet excluded;                     // -x, -B
    ClassRequirements required{};         // --require
};

// Why a site's rules, with the options, give no password; the fields name
// what conflicts.
struct RulesProblem {
    enum Kind {
        MinAboveMax,       // minlength `min` above maxlength `max`
        MinAboveLongest,   // minlength `min` above kMaxRulesLength
        LengthOutOfRange,  // -l `length` outside `min`..`max`
        ClauseEmpty,       // required clause number `clause` (from 1) has no character left
        ClassNotAllowed,   // --require `charClass`, which the rules do not allow
        ClassExcluded,     // --require `charClass`, all of whose allowed characters are excluded
        NothingAllowed,    // every allowed character is excluded
        NoPassword,        // no string of `length` characters meets them all (from Prepare)
    };
    Kind kind = NoPassword;
    std::uint32_t length = 0;
    std::uint32_t min = 0;
    std::uint32_t max = 0;
    std::size_t clause = 0;
    CharClass charClass = CharClass::Upper;
};

// The lengths a password of the rules may have: minlength to maxlength,
// within 1 to kMaxRulesLength.
struct RulesLengthRange {
    std::uint32_t min = 1;
    std::uint32_t max = kMaxRulesLength;
};

// The range, or why the rules allow no length.
std::variant<RulesLengthRange, RulesProblem> RulesLengths(const PasswordRules& rules);

// The characters of a class that --require names, within a site's rules:
// `symbol` is then the 32 printable ASCII symbols.
CharSet RulesClassChars(CharClass c);

// The rules' allowed characters: every allowed value and every required
// clause, or all of printable ASCII when they name none.
CharSet RulesAllowedChars(const PasswordRules& rules);

// The sampler's request for a site's rules and the options, or why there is
// none. Whether any password meets it, and whether it is within the engine's
// bounds, Prepare says.
std::variant<StringRequest, RulesProblem> RulesRequest(const PasswordRules& rules,
                                                       const RulesOptions& options);

}  // namespace tarvolin
