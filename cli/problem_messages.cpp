/*
 * Builds the translated texts for refused settings, failed random sources and engine limits. The
 * Message overloads form a chain. The policy-aware one handles only TooFewPositions itself and
 * passes everything else to Message(PolicyProblem). That one handles the four class-naming
 * problems and passes the rest to Message(Problem). Class names and per-class counts come out in
 * kAllClasses order and are joined by ListOf into one phrase. Any path that matches no specific
 * case ends in the generic "settings are not valid" text.
 */
#include "cli/problem_messages.h"

#include <vector>

#include "cli/format.h"
#include "cli/language.h"

namespace tarvolin::cli {

namespace {

// "a, b and c", in the user's language.
std::string ListOf(const std::vector<std::string>& items)
{
    // For {"a", "b", "c"}: at i=1, 2 < 3 picks ", "; at i=2, 3 < 3 fails and picks " and ", giving
    // "a, b and c". An empty list gives "", and a single item gets no separator.
    std::string list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // TRANSLATORS: between the names of the classes in a list, and
            // between its last two.
            list += i + 1 < items.size() ? Translate(", ") : Translate(" and ");
        }
        list += items[i];
    }
    return list;
}

std::string ClassNames(ClassSet classes)
{
    std::vector<std::string> names;
    // Walks kAllClasses rather than the set, so the names always come out in that fixed order.
    for (const CharClass c : kAllClasses) {
        if (classes.Has(c)) {
            names.push_back(ClassName(c));
        }
    }
    return ListOf(names);
}

std::string CountOf(CharClass c, std::uint32_t n)
{
    const std::string count = std::to_string(n);
    switch (c) {
    case CharClass::Upper:
        return Format(TranslatePlural("%1$s upper case letter", "%1$s upper case letters", n),
                      {count});
    case CharClass::Lower:
        return Format(TranslatePlural("%1$s lower case letter", "%1$s lower case letters", n),
                      {count});
    case CharClass::Digit: return Format(TranslatePlural("%1$s digit", "%1$s digits", n), {count});
    // Symbol breaks out of the switch and shares the text after it, as would any value no case
    // matches.
    case CharClass::Symbol: break;
    }
    return Format(TranslatePlural("%1$s symbol", "%1$s symbols", n), {count});
}

// Any set holding Lower is blamed on --case upper; every other set, such as {Upper}, on --case
// lower. The whole set is named either way.
std::string RuledOutByCase(const PolicyProblem& p)
{
    // A required lower case letter is what upper case only rules out.
    const char* text = p.classes.Has(CharClass::Lower)
                           ? Translate("Requiring %1$s conflicts with --case upper.")
                           : Translate("Requiring %1$s conflicts with --case lower.");
    return Format(text, {ClassNames(p.classes)});
}

// A set holding Symbol conflicts with --symbols none; a set without one, such as {Upper, Digit},
// conflicts with --symbols only.
std::string RuledOutBySymbols(const PolicyProblem& p)
{
    const char* text = p.classes.Has(CharClass::Symbol)
                           ? Translate("Requiring %1$s conflicts with --symbols none.")
                           : Translate("Requiring %1$s conflicts with --symbols only.");
    return Format(text, {ClassNames(p.classes)});
}

}  // namespace

std::string ClassName(CharClass c)
{
    switch (c) {
    case CharClass::Upper: return Translate("upper case letters");
    case CharClass::Lower: return Translate("lower case letters");
    case CharClass::Digit: return Translate("digits");
    case CharClass::Symbol: return Translate("symbols");
    }
    // Reached only by a CharClass value that no case names.
    return {};
}

std::string Message(Problem problem)
{
    switch (problem) {
    case Problem::None: return {};
    case Problem::LengthOutOfRange:
        return Format(Translate("The length must be a whole number from %1$s to %2$s."),
                      {std::to_string(kMinLength), std::to_string(kMaxLength)});
    case Problem::SymbolNeedsTwoCharacters:
        return Format(Translate("To require a symbol, make the length at least %1$s."),
                      {std::to_string(kMinLengthWithSymbol)});
    // InvalidMode has no text of its own and takes the generic one after the switch.
    case Problem::InvalidMode: break;
    case Problem::RandomSourceFailed:
        return Translate("Could not get random numbers. No password was made.");
    case Problem::NoFirstLetterLeft:
        return Translate("Every letter that may come first is excluded. Exclude fewer characters.");
    case Problem::NoSymbolLeft:
        return Translate("Every symbol is excluded. Exclude fewer characters.");
    case Problem::TooManyRequired:
        return Format(Translate("The requirements ask for more than %1$s characters in all, the "
                                "most the generator tracks."),
                      {std::to_string(StringModel::kMaxRequiredCharacters)});
    // These name classes: Message(PolicyProblem) says which.
    case Problem::RequiredClassRuledOutByCase:
    case Problem::RequiredClassRuledOutBySymbols:
    case Problem::RequiredClassExcluded:
    case Problem::TooFewPositions: break;
    }
    // The generic text also covers the class-naming problems when they reach this overload
    // directly, without the PolicyProblem that says which classes.
    return Translate("The settings are not valid.");
}

std::string Message(const PolicyProblem& p)
{
    switch (p.problem) {
    case Problem::RequiredClassRuledOutByCase: return RuledOutByCase(p);
    case Problem::RequiredClassRuledOutBySymbols: return RuledOutBySymbols(p);
    case Problem::RequiredClassExcluded:
        return Format(Translate("The settings require %1$s, but all of them are excluded."),
                      {ClassNames(p.classes)});
    case Problem::TooFewPositions:
        return Format(Translate("To require %1$s, make the length at least %2$s."),
                      {ClassNames(p.classes), std::to_string(p.minLength)});
    // Every other problem names no class, so the bare Problem text serves.
    default: return Message(p.problem);
    }
}

std::string Message(const PolicyProblem& p, const PasswordPolicy& policy)
{
    // Only a too-short length gains anything from the counts; any other problem reads the same as
    // without the policy.
    if (p.problem != Problem::TooFewPositions) {
        return Message(p);
    }
    std::vector<std::string> counts;
    for (const CharClass c : kAllClasses) {
        if (p.classes.Has(c)) {
            // The counts come from the policy, not from p. With p naming Digit and Symbol and
            // minLength 4, this reads "To require 2 digits and 1 symbol, make the length at least
            // 4."
            counts.push_back(CountOf(c, RequiredCount(policy, c)));
        }
    }
    return Format(Translate("To require %1$s, make the length at least %2$s."),
                  {ListOf(counts), std::to_string(p.minLength)});
}

std::string Message(RequestRefusal refusal)
{
    switch (refusal) {
    // NoPassword has no text here and falls to the generic one after the switch.
    case RequestRefusal::NoPassword: break;
    case RequestRefusal::TooManyRequiredCharacters: return Message(Problem::TooManyRequired);
    case RequestRefusal::TooManyCombinations:
        return Format(Translate("The requirements make more than %1$s combinations of required "
                                "characters to track, the most the generator follows."),
                      {std::to_string(StringModel::kMaxNeedStates)});
    case RequestRefusal::TooManyStates:
        return Format(Translate("The requirements and the limit on repeated characters make more "
                                "than %1$s states to track, the most the generator follows."),
                      {std::to_string(StringModel::kMaxStates)});
    case RequestRefusal::TooSlow:
        return Format(Translate("No exact way of drawing these passwords stays within the "
                                "generator's bound of %1$s ms a password."),
                      {std::to_string(kPasswordBoundMs)});
    }
    return Translate("The settings are not valid.");
}

std::string RandomSourceFailedAfter(std::uint64_t written)
{
    // With nothing written yet, the plain failure text is used, so no message ever says "after
    // writing 0 passwords".
    if (written == 0) {
        return Message(Problem::RandomSourceFailed);
    }
    return Format(TranslatePlural("Could not get random numbers; stopped after writing %1$s "
                                  "password.",
                                  "Could not get random numbers; stopped after writing %1$s "
                                  "passwords.",
                                  written),
                  {std::to_string(written)});
}

}  // namespace tarvolin::cli
