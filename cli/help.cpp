#include "cli/help.h"

#include <cstdint>
#include <limits>

#include "cli/format.h"
#include "cli/language.h"
#include "generator/policy/password_settings.h"
#include "generator/rules/rules_request.h"

namespace tarvolin::cli {

std::string HelpText()
{
    // TRANSLATORS: the option lines keep their layout: names from column 3,
    // descriptions from column 26, continuation lines indented to it.
    // xgettext:c-format
    const char* options = Translate(
        "  -l, --length N         length in characters (%1$s to %2$s, default %3$s)\n"
        "  -c, --case MODE        upper (upper case only), lower (lower case only),\n"
        "                         both (either, the default)\n"
        "  -s, --symbols MODE     none (no symbols, the default), required (at least\n"
        "                         one symbol), only (symbols only)\n"
        "  -n, --count N          how many passwords to make (default 1)\n"
        "  -x, --exclude CHARS    never use the characters in CHARS (ASCII only; given\n"
        "                         again, adds more)\n"
        "  -B, --no-ambiguous     never use the look-alikes 0 O 1 I l |\n"
        "      --require CLASSES  upper, lower, digit, symbol, separated by commas: at\n"
        "                         least one character of each; with a count, as in\n"
        "                         digit=2, at least that many (-s required is symbol)\n"
        "      --rules RULES      make passwords that meet a site's password rules (the\n"
        "                         passwordrules format); not with -c, -s or --settings\n"
        "  -w, --words N          a passphrase of N words (1 to 64) instead of a\n"
        "                         password\n"
        "      --wordlist LIST    the words: eff-long (the default), eff-short, ja\n"
        "                         (romaji), or a file of one word a line\n"
        "      --separator CHARS  one of CHARS between two words (default -; ''\n"
        "                         joins them)\n"
        "      --word-case MODE   lower (the default), title, upper, or mixed (lower\n"
        "                         or title for each word)\n"
        "      --list-words       write the list in use, one word a line\n"
        "      --settings FILE    read the settings from FILE (the Tarvolin.CFG format)\n"
        "      --entropy          write the entropy and min-entropy to standard error\n"
        "      --seed N           use a fixed sequence, for reproducing output (0 to\n"
        "                         %4$s); never for secrets. Only N modulo 2^24 counts,\n"
        "                         and the sequence repeats after 2^24 bytes\n"
        "  -h, --help             show this help\n"
        "      --version          show the version\n");
    // xgettext:c-format
    const char* rules = Translate(
        "Example: --rules 'minlength: 8; maxlength: 16; required: upper; required: digit;\n"
        "  required: [!#$%%&*@^]; allowed: lower; max-consecutive: 2'\n"
        "  Every string of that length that meets the rules is equally likely. The\n"
        "  characters are ASCII from ! to ~, and the space only when a character class\n"
        "  names it, as in [ ]. Give the length with -l (from minlength to maxlength);\n"
        "  without it, the length is %1$s brought within the rules' range.\n"
        "  The longest is %2$s characters. The work of exact counting grows with the\n"
        "  square of the length, so lengths stop where any password takes under 10 ms.\n");
    return std::string(Translate("Usage: tarvolin [OPTION]...\n"
                                 "Makes random passwords and writes them to standard output, "
                                 "one per line.\n")) +
           "\n" +
           Format(options, {std::to_string(kMinLength), std::to_string(kMaxLength),
                            std::to_string(PasswordSettings{}.length),
                            std::to_string(std::numeric_limits<std::uint32_t>::max())}) +
           "\n" +
           Format(rules, {std::to_string(kDefaultRulesLength), std::to_string(kMaxRulesLength)}) +
           "\n" +
           Translate(
               "Exit status: 0 success, 1 a failure of the random source or a file, 2 a "
               "usage error or settings that cannot be met\n");
}

}  // namespace tarvolin::cli
