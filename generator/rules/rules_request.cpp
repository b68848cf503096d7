/*
 * Turns parsed rules and caller options into a StringRequest. It first fixes the length range and
 * chooses a length. Then it adds one requirement per required clause and one per nonzero option
 * class count. The character pool is the rules' allowed characters minus exclusions. Any conflict
 * returns a RulesProblem instead of a request.
 */
#include "generator/rules/rules_request.h"

#include <algorithm>

#include "generator/policy/alphabet.h"

namespace tarvolin {

namespace {

const CharSet& Printable()
{
    // Built once on first use, so RulesClassChars does not rebuild the range for each class.
    static const CharSet printable = CharSet::Range(kFirstPrintable, kLastPrintable);
    return printable;
}

// The rules' allowed characters within their alphabet: every allowed value
// and every required clause, or the whole alphabet when they name none.
CharSet AllowedChars(const PasswordRules& rules, const CharSet& alphabet)
{
    // Rules naming no classes restrict nothing. Otherwise the required clauses add to the allowed
    // ones, so every required character is also permitted.
    if (!rules.allowed && rules.required.empty()) {
        return alphabet;
    }
    CharSet allowed = rules.allowed ? ClassChars(*rules.allowed, alphabet) : CharSet();
    for (const ClassList& clause : rules.required) {
        allowed |= ClassChars(clause, alphabet);
    }
    return allowed;
}

std::variant<std::uint32_t, RulesProblem> ChooseLength(const PasswordRules& rules,
                                                       const RulesOptions& options)
{
    const auto lengths = RulesLengths(rules);
    if (const auto* problem = std::get_if<RulesProblem>(&lengths)) {
        return *problem;
    }
    const auto [min, max] = std::get<RulesLengthRange>(lengths);
    // An explicit length must fall inside the range. Otherwise the default is clamped, so if
    // minlength is 30 and the default is below it, 30 is chosen.
    if (options.length) {
        if (*options.length < min || *options.length > max) {
            return RulesProblem{RulesProblem::LengthOutOfRange, *options.length, min, max};
        }
        return *options.length;
    }
    return std::clamp(kDefaultRulesLength, min, max);
}

}  // namespace

std::variant<RulesLengthRange, RulesProblem> RulesLengths(const PasswordRules& rules)
{
    // A missing or 0 minimum becomes 1, and the maximum is capped at kMaxRulesLength. For example,
    // minlength 10 with maxlength 8 gives MinAboveMax carrying 10 and 8.
    const std::uint32_t min = std::max<std::uint32_t>(rules.minLength.value_or(1), 1);
    const std::uint32_t max = std::min(rules.maxLength.value_or(kMaxRulesLength), kMaxRulesLength);
    if (rules.maxLength && min > *rules.maxLength) {
        return RulesProblem{RulesProblem::MinAboveMax, 0, min, *rules.maxLength};
    }
    // With no maxlength, a minimum beyond the longest supported length is refused here.
    if (min > kMaxRulesLength) {
        return RulesProblem{RulesProblem::MinAboveLongest, 0, min, kMaxRulesLength};
    }
    return RulesLengthRange{min, max};
}

CharSet RulesClassChars(CharClass c)
{
    CharSet chars;
    for (const char p : Printable().Chars()) {
        if (ClassOf(p) == c) {
            chars.Add(p);
        }
    }
    return chars;
}

CharSet RulesAllowedChars(const PasswordRules& rules)
{
    return AllowedChars(rules, RulesAlphabet(rules));
}

std::variant<StringRequest, RulesProblem> RulesRequest(const PasswordRules& rules,
                                                       const RulesOptions& options)
{
    const auto length = ChooseLength(rules, options);
    if (const auto* problem = std::get_if<RulesProblem>(&length)) {
        return *problem;
    }
    StringRequest request;
    request.length = std::get<std::uint32_t>(length);
    request.maxConsecutive = rules.maxConsecutive.value_or(0);

    const CharSet alphabet = RulesAlphabet(rules);
    const CharSet ruled = AllowedChars(rules, alphabet);
    const CharSet allowed = ruled - options.excluded;
    for (std::size_t i = 0; i < rules.required.size(); ++i) {
        const CharSet chars = ClassChars(rules.required[i], alphabet) - options.excluded;
        if (chars.Empty()) {
            // Clauses are reported counting from 1, so the first clause reports 1.
            return RulesProblem{RulesProblem::ClauseEmpty, request.length, 0, 0, i + 1};
        }
        request.requirements.push_back({chars, 1});
    }
    for (const CharClass c : kAllClasses) {
        const std::uint32_t count = options.required[static_cast<std::size_t>(c)];
        if (count == 0) {
            continue;
        }
        // Testing against `ruled` before removing exclusions tells apart two cases: the rules
        // forbid the class, or the options excluded all of it.
        const CharSet chars = RulesClassChars(c) & ruled;
        if (chars.Empty()) {
            return RulesProblem{RulesProblem::ClassNotAllowed, request.length, 0, 0, 0, c};
        }
        if ((chars - options.excluded).Empty()) {
            return RulesProblem{RulesProblem::ClassExcluded, request.length, 0, 0, 0, c};
        }
        request.requirements.push_back({chars - options.excluded, count});
    }
    if (allowed.Empty()) {
        return RulesProblem{RulesProblem::NothingAllowed, request.length};
    }
    // The first and later positions draw from the same pool.
    request.first = request.later = allowed.Chars();
    return request;
}

}  // namespace tarvolin
