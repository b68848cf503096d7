/*
 * Turns the configuration reader's faults, and the checks made after it, into texts in the user's
 * language. Each function but At passes its English text through Translate and fills the numbered
 * placeholders with Format, quoting keys and names through ShownName and files through Shown. At
 * puts the file and, when known, the line in front of a text, so a caller joins At with one of the
 * other messages. The functions keep no state, so they may be called in any order.
 */
#include "cli/config_messages.h"

#include "cli/format.h"
#include "cli/language.h"
#include "cli/rules_messages.h"
#include "cli/shown.h"

namespace tarvolin::cli {

std::string At(std::string_view file, std::size_t line, std::string_view message)
{
    std::string text = Shown(file);
    if (line != 0) {
        text.append(":").append(std::to_string(line));
    }
    return text.append(": ").append(message);
}

std::string Message(const ConfigError& e)
{
    // Both are worked out for every fault, though only some of the texts use them. For the "twice"
    // faults, firstLine is the line of the earlier entry. ProfileTwice with name work and
    // firstLine 4 fills %1$s with ShownName("work") and %2$s with "4".
    const std::string name = ShownName(e.name);
    const std::string first = std::to_string(e.firstLine);
    switch (e.fault) {
    case ConfigFault::TooLarge:
        return Format(Translate("the file is larger than %1$s bytes."),
                      {std::to_string(kMaxConfigFileSize)});
    case ConfigFault::NotUtf8: return Translate("the line is not valid UTF-8.");
    case ConfigFault::ControlCharacter:
        return Translate(
            "the line holds a control character; of those, only a tab may stand "
            "in a line.");
    case ConfigFault::BadSection:
        return Translate("a section is written [default], [profile NAME] or [site HOST].");
    case ConfigFault::UnknownSection:
        return Format(Translate("there is no section [%1$s]; the sections are [default], "
                                "[profile NAME] and [site HOST]."),
                      {name});
    case ConfigFault::MissingName:
        // The one placeholder stands twice, and Format fills both places with the same name.
        return Format(Translate("[%1$s] needs a name after %1$s."), {name});
    case ConfigFault::NameAfterDefault:
        return Format(Translate("[default] takes no name, but is followed by '%1$s'."), {name});
    case ConfigFault::DefaultTwice:
        return Format(Translate("[default] is given twice; the first is on line %1$s."), {first});
    case ConfigFault::ProfileTwice:
        return Format(Translate("the profile '%1$s' is given twice; the first is on line %2$s."),
                      {name, first});
    case ConfigFault::SiteTwice:
        return Format(Translate("the site '%1$s' is given twice; the first is on line %2$s."),
                      {name, first});
    case ConfigFault::MissingEquals:
        return Translate("expected 'key = value', a [section], or a comment starting with # or ;.");
    case ConfigFault::EmptyKey: return Translate("a key is missing before '='.");
    case ConfigFault::KeyOutsideSection:
        return Format(Translate("'%1$s' comes before any section; put it under [default] or "
                                "[profile NAME]."),
                      {name});
    case ConfigFault::KeyTwice:
        return Format(
            Translate("'%1$s' is given twice in this section; the first is on line %2$s."),
            {name, first});
    case ConfigFault::UnclosedQuote:
        return Format(Translate("the value of '%1$s' opens a double quote that it does not close."),
                      {name});
    }
    // Reached only by a fault value outside the listed enumerators, since every case returns. It
    // then gets the same general text as MissingEquals.
    return Translate("expected 'key = value', a [section], or a comment starting with # or ;.");
}

std::string UnknownKeyMessage(std::string_view key)
{
    return Format(Translate("there is no option '%1$s'."), {ShownName(key)});
}

std::string CommandLineOnlyMessage(std::string_view key)
{
    return Format(Translate("'%1$s' is an option of the command line only, never of a file."),
                  {ShownName(key)});
}

std::string SeedInFileMessage()
{
    return Translate(
        "seed cannot be set in a file: a fixed seed would make every password predictable.");
}

std::string FlagValueClause()
{
    // A bare clause that the caller appends after the quoted value, so it names no key itself.
    return Translate("it takes yes or no.");
}

std::string SiteKeyMessage(std::string_view key)
{
    return Format(Translate("a [site] section takes the key rules only, not '%1$s'."),
                  {ShownName(key)});
}

std::string SiteWithoutRulesMessage(std::string_view host)
{
    return Format(Translate("the site %1$s has no rules: give them as rules = ..."),
                  {ShownName(host)});
}

std::string RulesInFileMessage(const RulesError& error)
{
    // offset counts from zero; the +1 gives the character number a user counts, so offset 0 reads
    // as "character 1".
    return Format(Translate("rules, character %1$s: %2$s"),
                  {std::to_string(error.offset + 1), RulesErrorReason(error)});
}

std::string UnknownProfileMessage(std::string_view name, std::string_view file,
                                  std::span<const std::string> profiles)
{
    // Three texts: no file is read, the file has no profiles, or the file's profiles are listed.
    if (file.empty()) {
        return Format(Translate("There is no profile '%1$s': no configuration file is read."),
                      {ShownName(name)});
    }
    if (profiles.empty()) {
        return Format(Translate("There is no profile '%1$s' in %2$s, which has none."),
                      {ShownName(name), Shown(file)});
    }
    // The separator goes before every name but the first. With profiles {"home", "work"}, English
    // gives ShownName("home"), then ", ", then ShownName("work").
    std::string names;
    for (const std::string& profile : profiles) {
        // TRANSLATORS: between the names of the profiles a file has.
        names += names.empty() ? "" : Translate(", ");
        names += ShownName(profile);
    }
    return Format(Translate("There is no profile '%1$s' in %2$s; its profiles are: %3$s."),
                  {ShownName(name), Shown(file), names});
}

std::string UnreadableConfigMessage(std::string_view file, std::string_view reason)
{
    return Format(Translate("Could not read the configuration file %1$s: %2$s."),
                  {Shown(file), reason});
}

}  // namespace tarvolin::cli
