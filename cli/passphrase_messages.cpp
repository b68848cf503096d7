/*
 * Turns the problems the generator reports about a user's word list, the separators and a
 * passphrase request into translated command-line texts, and writes the notes about the list that
 * is drawn from. Each function switches on the problem's kind and fills a translated template
 * through Format, whose numbered placeholders let a translation reorder the values. A kind that
 * only breaks out of its switch gets the text that follows the switch, and so does any value
 * outside the listed kinds. Where a count of words appears, TranslatePlural picks the singular or
 * plural template by that count.
 */
#include "cli/passphrase_messages.h"

#include "cli/format.h"
#include "cli/language.h"
#include "cli/problem_messages.h"
#include "cli/rules_messages.h"
#include "cli/run_texts.h"
#include "cli/shown.h"
#include "generator/engine/portable_math.h"

namespace tarvolin::cli {

namespace {

// A list shorter than this gets a note with its bits a word.
constexpr std::size_t kShortList = 1000;

}  // namespace

std::string Message(const UserListProblem& p, const std::string& list)
{
    using P = UserListProblem;
    // Shown is applied once here, and every kind's text reuses the result.
    const std::string name = Shown(list);
    // The line and the code point are formatted up front for every kind, though only some of the
    // texts use the code point.
    const std::string line = std::to_string(p.line);
    const std::string point = CodePoint(p.point);
    switch (p.kind) {
    case P::NotUtf8:
        return Format(Translate("The word list %1$s, line %2$s: not valid UTF-8."), {name, line});
    case P::ControlCharacter:
        return Format(Translate("The word list %1$s, line %2$s: a control character, %3$s."),
                      {name, line, point});
    case P::FormatCharacter:
        return Format(Translate("The word list %1$s, line %2$s: an invisible format "
                                "character, %3$s."),
                      {name, line, point});
    case P::OtherSpace:
        return Format(Translate("The word list %1$s, line %2$s: a space other than the plain "
                                "space (U+0020), %3$s."),
                      {name, line, point});
    case P::UnattachedMark:
        return Format(Translate("The word list %1$s, line %2$s: the word begins with a "
                                "combining mark, %3$s."),
                      {name, line, point});
    case P::ComposesWithBefore:
        return Format(Translate("The word list %1$s, line %2$s: the word begins with %3$s, "
                                "which would join the character before it."),
                      {name, line, point});
    // The figure is the limit kMaxWordPoints, not the length of the refused word.
    case P::WordTooLong:
        return Format(Translate("The word list %1$s, line %2$s: a word of more than %3$s "
                                "characters."),
                      {name, line, std::to_string(kMaxWordPoints)});
    case P::SeparatorCharacter:
        return Format(Translate("The word list %1$s, line %2$s: a character of the "
                                "separators, %3$s."),
                      {name, line, point});
    // Two line numbers appear: p.line is the line refused, and p.firstLine is the earlier line
    // holding the same word.
    case P::Duplicate:
        return Format(Translate("The word list %1$s, line %2$s: the same word as line %3$s "
                                "in this case."),
                      {name, line, std::to_string(p.firstLine)});
    case P::TooManyWords:
        return Format(Translate("The word list %1$s, line %2$s: more than %3$s words."),
                      {name, line, std::to_string(kMaxListWords)});
    // TooFewWords is about the whole list, so its text after the switch names neither a line nor a
    // character.
    case P::TooFewWords: break;
    }
    return Format(Translate("The word list %1$s holds fewer than 2 words."), {name});
}

// p.index is printed as the check reports it, beside the code point of the character at that
// position.
std::string Reason(const SeparatorProblem& p)
{
    using P = SeparatorProblem;
    const std::string at = std::to_string(p.index);
    const std::string point = CodePoint(p.point);
    switch (p.kind) {
    // Invalid UTF-8 has no character to name, so it falls to the general text after the switch.
    case P::NotUtf8: break;
    case P::ControlCharacter:
        return Format(Translate("its character %1$s, %2$s, is a control character."), {at, point});
    case P::FormatCharacter:
        return Format(Translate("its character %1$s, %2$s, is an invisible format character."),
                      {at, point});
    case P::OtherSpace:
        return Format(Translate("its character %1$s, %2$s, is a space other than the plain "
                                "space (U+0020)."),
                      {at, point});
    case P::UnattachedMark:
        return Format(Translate("its character %1$s, %2$s, is a combining mark, which has no "
                                "letter of its own to go on."),
                      {at, point});
    case P::ComposesWithBefore:
        return Format(Translate("its character %1$s, %2$s, would join the end of the word "
                                "before it."),
                      {at, point});
    // NotNfc appears only among the separator kinds, not among the word-list kinds handled above.
    case P::NotNfc:
        return Format(Translate("its character %1$s, %2$s, is written otherwise in Unicode's "
                                "normal form (NFC); give that form."),
                      {at, point});
    }
    return Translate("it takes printable UTF-8 characters.");
}

namespace {

// A refusal for one of the engine's limits, named with its figure.
std::string LimitPassed(const PassphraseProblem& p)
{
    using L = PassphraseProblem::Limit;
    // p.limit carries a different unit for each limit: milliseconds, combinations, requirements or
    // proof steps, as the texts below read.
    const std::string limit = std::to_string(p.limit);
    switch (p.passed) {
    case L::Time:
        return Format(Translate("Preparing these passphrases would take longer than the "
                                "generator's bound of %1$s ms. Ask for fewer words or fewer "
                                "required characters."),
                      {limit});
    case L::NeedStates:
        return Format(Translate("The required counts make more than %1$s combinations to track. "
                                "Ask for fewer required characters."),
                      {limit});
    case L::Requirements:
        return Format(Translate("The request has more than %1$s requirements."), {limit});
    // ReadingPairs takes the plural-aware text after the switch, chosen by p.words, so a count of
    // 1 word gets the singular form.
    case L::ReadingPairs: break;
    }
    return Format(TranslatePlural("Could not prove within %1$s steps that every passphrase of "
                                  "%2$s word reads one way. Choose other separators or another "
                                  "list.",
                                  "Could not prove within %1$s steps that every passphrase of "
                                  "%2$s words reads one way. Choose other separators or another "
                                  "list.",
                                  p.words),
                  {limit, std::to_string(p.words)});
}

}  // namespace

std::string Message(const PassphraseProblem& p)
{
    using P = PassphraseProblem;
    const std::string words = std::to_string(p.words);
    switch (p.kind) {
    case P::Ambiguous:
        // The passphrase and its two word readings are all quoted through Shown, as other outside
        // text is.
        return Format(Translate("Two choices of words would make the same passphrase, so not "
                                "all would be equally likely: %1$s is both %2$s and %3$s. "
                                "Choose other separators or another list."),
                      {Shown(p.text), Shown(p.readings[0]), Shown(p.readings[1])});
    case P::NoWordLeft:
        return Translate(
            "No word of the list is left: each holds a character that is excluded "
            "or that the rules do not allow.");
    case P::NoSeparatorLeft:
        return Translate("No separator is left: each is excluded or not allowed by the rules.");
    // Here the separators are refused as a whole with no character named, unlike the texts that
    // Reason builds.
    case P::BadSeparators: return Translate("--separator takes printable UTF-8 characters.");
    case P::MinAboveMax:
        // The rules' own MinAboveMax text is reused, with p.length and p.limit handed on as its
        // figures, so both paths word it the same way.
        return Message(RulesProblem{RulesProblem::MinAboveMax, 0, p.length, p.limit});
    case P::ClauseUnmet:
        return Format(Translate("Required clause %1$s of the rules cannot be met: no word or "
                                "separator holds one of its characters. A digit or a symbol can "
                                "come from the separators (--separator)."),
                      {std::to_string(p.clause)});
    case P::ClassUnmet:
        return Format(Translate("No word or separator holds %1$s. Digits and symbols can come "
                                "from the separators (--separator), upper case letters from "
                                "--word-case."),
                      {ClassName(p.charClass)});
    // p.length is the shortest passphrase possible and p.limit is the rules' maxlength; for
    // example, 4 words needing at least 23 characters against a maxlength of 20.
    case P::TooLong:
        return Format(TranslatePlural("A passphrase of %1$s word takes at least %2$s characters, "
                                      "more than the rules' maxlength of %3$s.",
                                      "A passphrase of %1$s words takes at least %2$s "
                                      "characters, more than the rules' maxlength of %3$s.",
                                      p.words),
                      {words, std::to_string(p.length), std::to_string(p.limit)});
    // This mirrors TooLong: p.length is the longest passphrase possible and p.limit is the rules'
    // minlength.
    case P::TooShort:
        return Format(TranslatePlural("A passphrase of %1$s word takes at most %2$s characters, "
                                      "fewer than the rules' minlength of %3$s.",
                                      "A passphrase of %1$s words takes at most %2$s "
                                      "characters, fewer than the rules' minlength of %3$s.",
                                      p.words),
                      {words, std::to_string(p.length), std::to_string(p.limit)});
    case P::NoPassphrase:
        return Format(TranslatePlural("No passphrase of %1$s word meets the request.",
                                      "No passphrase of %1$s words meets the request.", p.words),
                      {words});
    // The limit texts live in LimitPassed, keyed on p.passed.
    case P::TooComplex: return LimitPassed(p);
    // BitsUnreachable uses the text after the switch: p.bits is the most entropy any word count
    // gives, passed through BitsDown, and p.words is the count that gives it.
    case P::BitsUnreachable: break;
    }
    return Format(TranslatePlural("No number of words reaches the entropy asked for: the most is "
                                  "%1$s bits, with %2$s word.",
                                  "No number of words reaches the entropy asked for: the most is "
                                  "%1$s bits, with %2$s words.",
                                  p.words),
                  {BitsDown(p.bits), words});
}

// Returns an empty string for a list of kShortList words or more, which the caller takes to mean
// no note; for a 256-word list the bits a word are Log2(256) = 8.
std::string ShortListNote(std::size_t listSize)
{
    if (listSize >= kShortList) {
        return {};
    }
    return Format(TranslatePlural("Note: the list has %1$s word, %2$s bits a word.",
                                  "Note: the list has %1$s words, %2$s bits a word.", listSize),
                  {std::to_string(listSize), BitsDown(Log2(static_cast<double>(listSize)))});
}

// Always gives a text, so the caller decides when it is said; the plural form follows `left`, so 1
// word of 500 reads in the singular.
std::string WordsLeftNote(std::size_t left, std::size_t listSize)
{
    return Format(TranslatePlural("Note: %1$s word of the %2$s is left to draw from.",
                                  "Note: %1$s words of the %2$s are left to draw from.", left),
                  {std::to_string(left), std::to_string(listSize)});
}

}  // namespace tarvolin::cli
