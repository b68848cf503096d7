/*
 * Builds the refusal text for two options that cannot go together, or for an option that the
 * chosen mode excludes. The Conflict says which option clashed, with what, and in which mode, and
 * the Options supply the order in which names were typed.
 */
#include "cli/conflict_message.h"

#include <string_view>

#include "cli/format.h"
#include "cli/language.h"

namespace tarvolin::cli {

// Built only when refusing.
std::string ConflictMessage(const Options& options, const Conflict& c)
{
    // other is set when two options of the same mode each choose the size: the number of words for
    // a passphrase, otherwise the length.
    if (c.other != nullptr) {
        const char* text =
            c.mode == Mode::Passphrase
                ? Translate(
                      "%1$s and %2$s cannot be given together: both choose the number of "
                      "words.")
                : Translate("%1$s and %2$s cannot be given together: both choose the length.");
        return Format(text, {c.option->longName, c.other->longName});
    }
    // With no other option, the clash is with the mode itself: a passphrase here, and rules below.
    if (c.mode == Mode::Passphrase) {
        return Format(Translate("%1$s cannot be given with a passphrase: the words decide the "
                                "length and the kinds of characters."),
                      {c.option->longName});
    }
    // The option that asked for the rules: --rules or --site, as typed first.
    std::string_view asker = "--rules";
    // The first typed name whose definition asks for rules mode names the rules. When no given
    // option asks for it, the text keeps "--rules".
    for (const std::string_view name : options.given) {
        if (FindOption(name)->asks == Mode::Rules) {
            asker = name;
            break;
        }
    }
    return Format(Translate("%1$s and %2$s cannot be given together: the rules decide the kinds "
                            "of characters."),
                  {asker, c.option->longName});
}

}  // namespace tarvolin::cli
