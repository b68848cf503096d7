/*
 * Builds the --help and --version texts. The option list is laid out from the option table in two
 * columns. The rules example is filled with the generator's default and longest lengths, so the
 * text follows the limits the code enforces.
 */
#include "cli/help.h"

#include "cli/format.h"
#include "cli/language.h"
#include "cli/options.h"
#include "generator/rules/rules_request.h"
#include "orva_version.h"

namespace tarvolin::cli {

namespace {

// Names from column 3, descriptions from column 26, as GNU programs lay
// them out; a name too long for its column puts its description below it.
constexpr std::size_t kDescriptionColumn = 25;

std::string OptionLines()
{
    std::string text;
    for (const OptionDef& option : OptionTable()) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) where a
        // literal is added to a temporary string.
        std::string names(option.shortName.empty() ? 6 : 2, ' ');
        // Six spaces without a short name, and two before "-x, " with one, so every long name
        // starts in the same column when short names are two characters long.
        if (!option.shortName.empty()) {
            names.append(option.shortName).append(", ");
        }
        names.append(option.longName);
        if (option.TakesValue()) {
            names.append(" ").append(option.valueName);
        }
        const std::string indent(kDescriptionColumn, ' ');
        text.append(names);
        // At least two spaces must stand between the names and the description. Names of 23
        // characters are padded with 2 spaces, while names of 24 characters need 26 columns, so
        // the description starts on the next line, in column 26.
        if (names.size() + 2 > kDescriptionColumn) {
            text.append("\n").append(indent);
        } else {
            text.append(kDescriptionColumn - names.size(), ' ');
        }
        const std::string description = option.describe();
        // Each newline in a description is followed by the indent, so its later lines also start
        // in column 26.
        for (const char c : description) {
            text += c;
            if (c == '\n') {
                text += indent;
            }
        }
        text += '\n';
    }
    return text;
}

}  // namespace

// The rules example goes through Format, which turns its "%%" into "%" in "[!#$%%&*@^]". The
// passphrase text does not go through Format and so holds no '%'.
std::string HelpText()
{
    // xgettext:c-format
    const char* rules = Translate(
        "Example: --rules 'minlength: 8; maxlength: 16; required: upper;\n"
        "  required: digit; required: [!#$%%&*@^]; allowed: lower; max-consecutive: 2'\n"
        "  Every string of that length that meets the rules is equally likely. The\n"
        "  characters are ASCII from ! to ~, and the space only when a character class\n"
        "  names it, as in [ ]. Give the length with -l (from minlength to maxlength);\n"
        "  without it, the length is %1$s brought within the rules' range. The longest\n"
        "  is %2$s characters.\n");
    const char* passphrase = Translate(
        "Example: -w 4 --separator '-0123456789' --word-case mixed --rules\n"
        "  'maxlength: 32; required: digit; required: upper; allowed: lower, [-]'\n"
        "  Four words of EFF's long list joined by a hyphen or a digit, in at most 32\n"
        "  characters, with a digit and an upper case letter: every such passphrase\n"
        "  is equally likely.\n");
    // The order printed: usage, options, how repeated options and profiles combine, the two
    // examples, then the exit statuses.
    return std::string(Translate("Usage: tarvolin [OPTION]...\n"
                                 "Makes random passwords and writes them to standard output, "
                                 "one per line.\n")) +
           "\n" + OptionLines() + "\n" +
           Translate(
               "Given twice, an option counts as given last, but for -x, --require and\n"
               "--rules, which add to what came before.\n") +
           Translate(
               "The configuration file's [default] and the profile of -p come first, as\n"
               "if typed before the options given here (see PROFILES in the manual).\n") +
           "\n" +
           Format(rules, {std::to_string(kDefaultRulesLength), std::to_string(kMaxRulesLength)}) +
           "\n" + passphrase + "\n" +
           Translate(
               "Exit status:\n"
               "  0  success\n"
               "  1  the random source or a file failed\n"
               "  2  a usage error, or settings that no password can meet\n");
}

std::string VersionText()
{
    return "tarvolin " + std::string(orva::kVersion) + "\n" + std::string(orva::kCopyright) + "\n" +
           Format(Translate("%1$s: free to use, copy, change and share; no warranty.\n"),
                  {orva::kLicenseName});
}

}  // namespace tarvolin::cli
