/*
 * Turns errors and problems found in a site's rules into translated messages for the command line.
 * Expected gives the clause for a syntax error. Message(RulesError) places that clause after a
 * one-based character position, and Message(RulesTextError) also names which --rules text when
 * more than one was given. Message(RulesProblem) covers rules that were read but cannot be met.
 * The note functions return an empty string when they do not apply.
 */
#include "cli/rules_messages.h"

#include <cstdint>
#include <limits>

#include "cli/format.h"
#include "cli/language.h"
#include "cli/problem_messages.h"
#include "cli/shown.h"

namespace tarvolin::cli {

namespace {

std::string Expected(const RulesError& e)
{
    switch (e.expected) {
    case RulesExpected::PropertyName:
        return Translate(
            "expected a property name (required, allowed, max-consecutive, "
            "minlength, maxlength).");
    case RulesExpected::KnownProperty:
        return Format(Translate("\"%1$s\" is not a property of the rules. Use required, allowed, "
                                "max-consecutive, minlength or maxlength."),
                      {ShownName(e.name)});
    case RulesExpected::Colon:
        return Format(Translate("expected \":\" after %1$s."), {ShownName(e.name)});
    case RulesExpected::ClassName:
        // An empty name means no word stood where a class was expected, so the text lists the
        // choices without quoting anything.
        if (e.name.empty()) {
            return Translate(
                "expected upper, lower, digit, special, ascii-printable, unicode or "
                "[...].");
        }
        return Format(Translate("\"%1$s\" is not a character class. Expected upper, lower, "
                                "digit, special, ascii-printable, unicode or [...]."),
                      {ShownName(e.name)});
    case RulesExpected::ClassEnd: return Translate("expected \"]\" to close the character class.");
    case RulesExpected::DashFirst:
        return Translate("\"-\" can only come first in a character class.");
    case RulesExpected::ClassAfterComma:
        return Translate("expected a character class after \",\".");
    case RulesExpected::Number:
        return Format(Translate("the value of %1$s must be a whole decimal number."),
                      {ShownName(e.name)});
    case RulesExpected::Separator:
        return Translate("expected \";\" or the end of the rules after the value.");
    }
    // Reached only by a value that no case names.
    return Translate("the rules cannot be read.");
}

}  // namespace

std::string RulesErrorReason(const RulesError& error)
{
    return Expected(error);
}

std::string Message(const RulesError& error)
{
    // offset counts from zero; adding one makes an error at offset 0 read "character 1".
    return Format(Translate("--rules, character %1$s: %2$s"),
                  {std::to_string(error.offset + 1), Expected(error)});
}

std::string Message(const RulesTextError& error, std::size_t texts)
{
    // With one --rules, or none, a number would add nothing, so the single-text form is used. With
    // texts 3 and error.text 1, the message reads "--rules number 2, character ...".
    if (texts < 2) {
        return Message(error.error);
    }
    return Format(Translate("--rules number %1$s, character %2$s: %3$s"),
                  {std::to_string(error.text + 1), std::to_string(error.error.offset + 1),
                   Expected(error.error)});
}

std::string Message(const RulesProblem& p)
{
    // Both bounds are formatted up front, even for kinds whose text uses neither. For
    // MinAboveLongest, the text presents p.max as the longest password that can be made.
    const std::string min = std::to_string(p.min);
    const std::string max = std::to_string(p.max);
    switch (p.kind) {
    case RulesProblem::MinAboveMax:
        return Format(Translate("The rules' minlength (%1$s) is above their maxlength (%2$s)."),
                      {min, max});
    case RulesProblem::MinAboveLongest:
        return Format(Translate("The rules' minlength (%1$s) is above the longest password that "
                                "can be made, %2$s characters."),
                      {min, max});
    case RulesProblem::LengthOutOfRange:
        return Format(Translate("Under these rules the length must be a whole number from %1$s "
                                "to %2$s."),
                      {min, max});
    case RulesProblem::ClauseEmpty:
        return Format(Translate("No character is left for required clause %1$s of the rules "
                                "(excluded characters, the space and characters outside ASCII "
                                "cannot be used)."),
                      {std::to_string(p.clause)});
    case RulesProblem::ClassNotAllowed:
        return Format(Translate("--require asks for %1$s, which the rules do not allow."),
                      {ClassName(p.charClass)});
    case RulesProblem::ClassExcluded:
        return Format(Translate("--require asks for %1$s, but all that the rules allow are "
                                "excluded."),
                      {ClassName(p.charClass)});
    case RulesProblem::NothingAllowed:
        return Translate("Every character the rules allow is excluded.");
    // TranslatePlural picks by p.length, so 1 gives "character" and 12 gives "characters".
    case RulesProblem::NoPassword:
        return Format(TranslatePlural("No password of %1$s character meets the rules.",
                                      "No password of %1$s characters meets the rules.", p.length),
                      {std::to_string(p.length)});
    }
    // Generic text for a kind that no case names.
    return Translate("No password meets the rules.");
}

std::string TooLargeMessage(const PasswordRules& rules)
{
    // The reading keeps a number past 32 bits as the largest it holds, which
    // is not what the user wrote; any minlength that large is beyond every
    // password.
    if (rules.minLength != std::numeric_limits<std::uint32_t>::max()) {
        // Any other minlength, however large, was read as written, so this gives no text.
        return {};
    }
    return Format(Translate("The rules' minlength is too large: no password is longer than %1$s "
                            "characters."),
                  {std::to_string(kMaxRulesLength)});
}

std::string IgnoredNote(const PasswordRules& rules)
{
    if (rules.ignored.empty()) {
        return {};
    }
    std::string chars;
    bool controls = false;
    bool beyondAscii = false;
    for (const std::string& c : rules.ignored) {
        if (!chars.empty()) {
            chars += ' ';
        }
        // A lone byte is a control character or not UTF-8.
        chars += Shown(c);
        // A single byte under 0x80 counts as a control character; anything longer, or a lone byte
        // of 0x80 or more, counts as outside ASCII. For {"\t", "é"} both flags end true.
        const bool ascii = c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80;
        controls = controls || ascii;
        beyondAscii = beyondAscii || !ascii;
    }
    // Only printable ASCII and the space may stand in a custom class: the
    // rest are control characters (tab and DEL among them) or outside ASCII.
    const char* text = !controls ? Translate(
                                       "Note: the characters outside ASCII in the rules' character "
                                       "classes, %1$s, were ignored.\n")
                       : beyondAscii
                           ? Translate(
                                 "Note: the control characters and the characters outside ASCII "
                                 "in the rules' character classes, %1$s, were ignored.\n")
                           : Translate(
                                 "Note: the control characters in the rules' character classes, "
                                 "%1$s, were ignored.\n");
    // The chosen text names whichever groups were seen. No controls gives the outside-ASCII text,
    // both flags give the combined text, and controls alone give the control-character text.
    return Format(text, {chars});
}

std::string RequiredOnlyNote(const PasswordRules& rules)
{
    // Applies only when there is no allowed clause but at least one required one; with neither,
    // there is no note.
    if (rules.allowed || rules.required.empty()) {
        return {};
    }
    return Translate(
        "Note: the rules name no allowed characters, so only those of their required "
        "classes are used.\n");
}

}  // namespace tarvolin::cli
