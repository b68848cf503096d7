// The option syntax as getopt_long reads it: each spelling and what it parses
// to, or the error it gives.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/language.h"
#include "cli/options.h"

namespace tarvolin::cli {
namespace {

// What a parse set, in a few words: only the fields that differ from the
// defaults, so a row names exactly what its spelling changed.
std::string Summary(const ParseResult& r)
{
    if (!r.error.empty()) {
        return "error: " + r.error;
    }
    const Options& o = r.options;
    std::string s;
    const auto add = [&s](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    if (o.action == Action::Help)
        add("help");
    if (o.action == Action::Version)
        add("version");
    if (o.length)
        add("length=" + std::to_string(*o.length));
    if (o.caseMode)
        add("case=" + std::to_string(*o.caseMode));
    if (o.symbolMode)
        add("symbols=" + std::to_string(*o.symbolMode));
    if (o.count != 1)
        add("count=" + std::to_string(o.count));
    if (o.settingsFile)
        add("settings=" + *o.settingsFile);
    if (o.seed)
        add("seed=" + std::to_string(*o.seed));
    if (o.printEntropy)
        add("entropy");
    if (!o.excluded.empty())
        add("exclude=" + o.excluded);
    for (std::size_t c = 0; c < o.required.size(); ++c) {
        if (o.required[c] != 0)
            add("require" + std::to_string(c) + "=" + std::to_string(o.required[c]));
    }
    for (const std::string& rules : o.rules)
        add("rules=" + rules);
    return s;
}

struct Spelling {
    std::vector<std::string> args;
    std::string parsed;
};

// What ends a quoted text cut short, as the output can show it.
std::string Ellipsis()
{
    return OutputIsUtf8() ? "\u2026" : "...";
}

ParseResult Parse(const std::vector<std::string>& args)
{
    return ParseArguments(std::vector<std::string_view>(args.begin(), args.end()));
}

TEST(CliOptions, EachSpellingParsesAsGetoptLongReadsIt)
{
    const Spelling cases[] = {
        {{}, ""},
        // A short option's value: separate or attached.
        {{"-l", "16"}, "length=16"},
        {{"-l16"}, "length=16"},
        {{"-n2", "-l", "9"}, "length=9 count=2"},
        // Bundled flags, and a flag bundled before an option with a value.
        {{"-Bh"}, "help exclude=0O1Il|"},
        {{"-Bl", "12"}, "length=12 exclude=0O1Il|"},
        {{"-Bl12"}, "length=12 exclude=0O1Il|"},
        {{"-Bx!?"}, "exclude=0O1Il|!?"},
        // The value is the next word whatever it looks like.
        {{"-x", "-l"}, "exclude=-l"},
        {{"-x-"}, "exclude=-"},
        {{"--exclude", "--"}, "exclude=--"},
        // Long options: =value or the next word, an empty value included.
        {{"--length=10"}, "length=10"},
        {{"--length", "10"}, "length=10"},
        {{"--rules=minlength: 8"}, "rules=minlength: 8"},
        {{"--rules", ""}, "rules="},
        {{"--exclude=a=b"}, "exclude=a=b"},
        // Unique abbreviations, with either way of giving the value.
        {{"--len", "10"}, "length=10"},
        {{"--len=10"}, "length=10"},
        {{"--ca", "upper"}, "case=0"},
        {{"--sy=only"}, "symbols=2"},
        {{"--no-a"}, "exclude=0O1Il|"},
        {{"--ent", "--vers"}, "version entropy"},
        {{"--req", "digit=2"}, "require2=2"},
        // The last of a setting counts; exclusions and rules add up.
        {{"-l", "9", "--length=11"}, "length=11"},
        {{"--rules", "minlength: 30", "--rules=allowed: digit"},
         "rules=minlength: 30 rules=allowed: digit"},
        // -? is --help; --help and --version win over any error, the first
        // of them over the other.
        {{"-?"}, "help"},
        {{"-B?"}, "help exclude=0O1Il|"},
        {{"--bogus", "-cny", "16", "--help"}, "help"},
        {{"-cny", "--vers"}, "version"},
        {{"--version", "--help"}, "version"},
        {{"-h", "--version"}, "help"},
        {{"-x", "ab", "-xc", "--exclude=d"}, "exclude=abcd"},
        // "--" ends the options; a lone "-" is an operand.
        {{"-l", "9", "--"}, "length=9"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Spelling& c = cases[i];
        EXPECT_EQ(Summary(Parse(c.args)), c.parsed) << "case " << i;
    }
}

TEST(CliOptions, EachMisspellingIsAUsageErrorNamingWhatWasWritten)
{
    const Spelling cases[] = {
        {{"--bogus"}, "Unknown option: --bogus"},
        {{"-q"}, "Unknown option: -q"},
        {{"-Bq"}, "Unknown option: -q"},
        // Within two edits of a real name: a slip, and the name meant.
        {{"--lenght=3"}, "Unknown option: --lenght; did you mean --length?"},
        {{"--lengthy=3"}, "Unknown option: --lengthy; did you mean --length?"},
        {{"--seeds", "3"}, "Unknown option: --seeds; did you mean --seed?"},
        {{"--entrpy"}, "Unknown option: --entrpy; did you mean --entropy?"},
        {{"--verbose"}, "Unknown option: --verbose"},
        {{"--c", "upper"}, "Option --c is ambiguous: it could be --case, --count, --config."},
        {{"--no"}, "Option --no is ambiguous: it could be --no-ambiguous, --no-config."},
        {{"--s=1"},
         "Option --s is ambiguous: it could be --symbols, --site, --strict-site, --separator, "
         "--settings, --seed."},
        {{"--se"}, "Option --se is ambiguous: it could be --separator, --settings, --seed."},
        {{"-l"}, "Option -l needs a value."},
        {{"-Bl"}, "Option -l needs a value."},
        {{"--len"}, "Option --len needs a value."},
        {{"--help=x"}, "Option --help takes no value."},
        {{"--he=x"}, "Option --help takes no value."},
        {{"--entropy="}, "Option --entropy takes no value."},
        // An operand that is a number was most likely the length.
        {{"16"}, "Extra operand: 16 (for the length, -l 16)"},
        {{"16a"}, "Extra operand: 16a"},
        {{""}, "Extra operand: ''"},
        {{"-"}, "Extra operand: -"},
        {{"-l", "8", "--", "-l", "9"}, "Extra operand: -l"},
        {{"--", "--help"}, "Extra operand: --help"},
        // The options are read first, as getopt_long permutes the words, so
        // an option's own error comes before the operand's; of several
        // errors the first is said.
        {{"x", "-l", "0"},
         "Invalid value '0' for --length: it takes a whole number from 1 to 65535."},
        {{"x", "-l", "5", "y"}, "Extra operand: x"},
        {{"--bogus", "-l", "0"}, "Unknown option: --bogus"},
        // A value the option refuses, however it was attached, quoted.
        {{"-l0"}, "Invalid value '0' for --length: it takes a whole number from 1 to 65535."},
        {{"--len=65536"},
         "Invalid value '65536' for --length: it takes a whole number from 1 to 65535."},
        {{"-cny"}, "Invalid value 'ny' for --case: it takes upper, lower or both."},
        {{"--settings="}, "Invalid value '' for --settings: it takes the path of a settings file."},
        {{"--require=upper,"},
         "Invalid value 'upper,' for --require: it takes upper, lower, digit and symbol, "
         "separated by commas, each of which a count may follow, as in digit=2, up to 64 in "
         "all."},
        // What is quoted from outside is cut at a sensible length.
        {{"--" + std::string(100, 'a')}, "Unknown option: --" + std::string(38, 'a') + Ellipsis()},
        {{"-c", std::string(100, 'b')},
         "Invalid value '" + std::string(40, 'b') + Ellipsis() +
             "' for --case: it takes upper, lower or both."},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Summary(Parse(cases[i].args)), "error: " + cases[i].parsed) << "case " << i;
    }
}

TEST(CliOptions, SlashQuestionMarkIsHelpOnWindowsOnlyAndNeverAsAValue)
{
#ifdef _WIN32
    EXPECT_EQ(Summary(ParseArguments({"/?"})), "help");
    EXPECT_EQ(Summary(ParseArguments({"-l", "9", "/?"})), "help length=9");
#else
    EXPECT_EQ(Summary(ParseArguments({"/?"})), "error: Extra operand: /?");
#endif
    EXPECT_EQ(Summary(ParseArguments({"-x", "/?"})), "exclude=/?");
    EXPECT_EQ(Summary(ParseArguments({"--", "/?"})), "error: Extra operand: /?");
}

TEST(CliOptions, EveryNameInTheTableIsUniqueAndEveryValueKindHasWhatItNeeds)
{
    // A name given twice would leave the second row unreachable; a value
    // kind without its words would complete nothing.
    const auto table = OptionTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (std::size_t j = i + 1; j < table.size(); ++j) {
            EXPECT_NE(table[i].longName, table[j].longName);
            if (!table[i].shortName.empty()) {
                EXPECT_NE(table[i].shortName, table[j].shortName);
            }
        }
        EXPECT_TRUE(table[i].longName.starts_with("--")) << table[i].longName;
        EXPECT_EQ(table[i].TakesValue(), !table[i].valueName.empty()) << table[i].longName;
        const bool hasWords = table[i].kind == ValueKind::Word ||
                              table[i].kind == ValueKind::WordList ||
                              table[i].kind == ValueKind::FileOrWord;
        EXPECT_EQ(hasWords, table[i].words != nullptr && !table[i].words().empty())
            << table[i].longName;
    }
}

}  // namespace
}  // namespace tarvolin::cli
