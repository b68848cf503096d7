/*
 * Defines the option table and the command-line parser. Each table entry pairs names, value kind,
 * modes and a size role with a describe callback for help text and an apply callback. The apply
 * callback parses the value into Options and returns either nothing or the clause that explains a
 * refusal. Parser walks the words once, resolving long names exactly, by unique prefix or by near
 * miss, and short names in clusters, and routes each through ApplyOption, which records the long
 * name in Options::given. ModeOf and FindConflict read that record: the mode is the highest any
 * given option asks for, and a conflict is an option outside that mode or a second size chooser.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "cli/format.h"
#include "cli/language.h"
#include "cli/passphrase_messages.h"
#include "cli/shown.h"
#include "generator/engine/string_model.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/sites/host_name.h"
#include "generator/sites/site_table.h"
#include "generator/text/utf8.h"
#include "generator/words/builtin_lists.h"
#include "generator/words/separator_check.h"

namespace tarvolin::cli {

namespace {

// The names are what the user types. The values are the generator's own constants, stored as the
// int32 that Choice holds.
constexpr std::array kCaseChoices{Choice{"upper", CASE_UPPER_ONLY},
                                  Choice{"lower", CASE_LOWER_ONLY}, Choice{"both", CASE_BOTH}};
constexpr std::array kSymbolChoices{Choice{"none", SYMBOLS_NONE},
                                    Choice{"required", SYMBOLS_REQUIRED},
                                    Choice{"only", SYMBOLS_ONLY}};
// The values are CharClass enumerators as integers. ParseClasses uses them as indexes into
// ClassRequirements.
constexpr std::array kClassChoices{Choice{"upper", static_cast<std::int32_t>(CharClass::Upper)},
                                   Choice{"lower", static_cast<std::int32_t>(CharClass::Lower)},
                                   Choice{"digit", static_cast<std::int32_t>(CharClass::Digit)},
                                   Choice{"symbol", static_cast<std::int32_t>(CharClass::Symbol)}};

constexpr std::array kWordCaseChoices{Choice{"lower", static_cast<std::int32_t>(WordCase::Lower)},
                                      Choice{"title", static_cast<std::int32_t>(WordCase::Title)},
                                      Choice{"upper", static_cast<std::int32_t>(WordCase::Upper)},
                                      Choice{"mixed", static_cast<std::int32_t>(WordCase::Mixed)}};

// A count may be any uint64. --count's refusal quotes this bound as its upper limit.
constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();

// Plain decimal digits only: no sign, no blanks, no overflow.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text, T max)
{
    T value{};
    const char* end = text.data() + text.size();
    // from_chars parses as much of a number as it can from the front and reports where it stopped.
    // The checks below turn any leftover text into a refusal.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Refuses empty text, either sign, trailing characters, values out of T's range and values
    // above `max`. For example, "12x" leaves ptr short of the end, and "300" with max 255 parses
    // but is refused. Leading zeros are accepted, so "007" gives 7.
    if (text.empty() || text.front() == '-' || text.front() == '+' || ec != std::errc{} ||
        ptr != end || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParseChoice(std::string_view text, std::span<const Choice> choices)
{
    // Exact, case-sensitive match on the name; "Upper" is not "upper".
    for (const auto& choice : choices) {
        if (choice.name == text) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// A comma-separated list of class names, each with an optional count
// (`digit=2`; 1 without), set in `counts`. A class named again, here or in
// another --require, keeps its largest count, as the rules keep the tightest
// of a repeated limit.
bool ParseClasses(std::string_view text, ClassRequirements& counts)
{
    for (;;) {
        const auto comma = text.find(',');
        // The item runs to the next comma, or to the end. An empty item, as in "upper,,digit" or a
        // trailing comma, names no class and fails.
        const std::string_view item = text.substr(0, comma);
        const auto eq = item.find('=');
        const auto value = ParseChoice(item.substr(0, eq), kClassChoices);
        // A bare class counts 1. "digit=" or a count above kMaxLength fails to parse, and an
        // explicit zero is refused on the next line.
        const std::optional<std::uint32_t> count =
            eq == std::string_view::npos
                ? std::optional<std::uint32_t>(1)
                : ParseDecimal<std::uint32_t>(item.substr(eq + 1), kMaxLength);
        if (!value || !count || *count == 0) {
            return false;
        }
        // Indexes by the class's enumerator value. For "digit=2,digit" the first item sets 2 and
        // the second keeps max(2, 1) = 2.
        std::uint32_t& kept = counts[static_cast<std::size_t>(*value)];
        kept = std::max(kept, *count);
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

bool IsAsciiText(std::string_view text)
{
    // Every byte must pass IsAscii; an empty value passes.
    return std::all_of(text.begin(), text.end(), [](char c) { return IsAscii(c); });
}

// Nothing when the option took its value; otherwise what it takes, as the
// clause that follows the value quoted.
using Refusal = std::optional<std::string>;

// The text is built only when the value is refused.
template <class Takes>
Refusal Unless(bool taken, Takes&& takes)
{
    return taken ? Refusal() : Refusal(takes());
}

template <const auto& kChoices>
std::span<const Choice> ChoicesOf()
{
    // A plain function with no arguments, the same shape as SiteChoices and WordListChoices, so
    // any of them can fill an option's `words`.
    return kChoices;
}

// The built-in lists as the completions offer them, by the core's names.
std::span<const Choice> WordListChoices()
{
    // Built on the first call and kept. Each value is the list's position in BuiltinWordListNames.
    static const std::vector<Choice> choices = [] {
        std::vector<Choice> made;
        for (const std::string_view name : BuiltinWordListNames()) {
            made.push_back({name, static_cast<std::int32_t>(made.size())});
        }
        return made;
    }();
    return choices;
}

// The built-in sites' hosts, as the completions offer them.
std::span<const Choice> SiteChoices()
{
    static const std::vector<Choice> choices = [] {
        std::vector<Choice> made;
        // When BuiltinSites holds something other than a SiteTable, the list stays empty and
        // completion offers no hosts.
        if (const auto* table = std::get_if<SiteTable>(&BuiltinSites())) {
            for (const SiteRules& site : table->Sites()) {
                made.push_back({site.host, static_cast<std::int32_t>(made.size())});
            }
        }
        return made;
    }();
    return choices;
}

// Why a host or URL names no host, as the clause after the value quoted.
std::string HostRefusal(const HostProblem& problem)
{
    switch (problem.fault) {
    case HostFault::Empty: return Translate("it names no host.");
    case HostFault::NotUtf8: return Translate("it is not valid UTF-8.");
    case HostFault::NotAscii:
        // Quotes the ASCII form when the host check could compute one, and otherwise only names
        // Punycode.
        return problem.asciiForm
                   ? Format(Translate("the host is not ASCII; give its ASCII form, %1$s."),
                            {*problem.asciiForm})
                   : std::string(
                         Translate("the host is not ASCII; give its ASCII (Punycode) form."));
    case HostFault::BadCharacter:
        return Translate("a host holds only letters, digits, '-' and '.'.");
    case HostFault::EmptyLabel: return Translate("the host has an empty label.");
    case HostFault::LabelTooLong:
        return Format(Translate("a label of the host is longer than %1$s characters."),
                      {std::to_string(kMaxHostLabel)});
    case HostFault::TooLong:
        return Format(Translate("the host is longer than %1$s characters."),
                      {std::to_string(kMaxHostName)});
    case HostFault::BadPort: return Translate("the port is not a number.");
    }
    // Reached only for a fault outside the enumerators handled above.
    return Translate("it names no host.");
}

constexpr Modes kPasswords{Mode::Classic, Mode::Rules};
constexpr Modes kClassicOnly{Mode::Classic};
constexpr Modes kRulesOrPassphrase{Mode::Rules, Mode::Passphrase};
constexpr Modes kPassphraseOnly{Mode::Passphrase};

// The descriptions keep under 80 columns: 25 for the names, then at most 54
// (a Japanese character takes two).
const std::vector<OptionDef>& Table()
{
    // Built once, on the first call. The order matters: Nearest breaks ties by it, FindConflict
    // reports the first offending entry in it, and ParseShorts finds short names in it.
    static const std::vector<OptionDef> table{
        {.longName = "--length",
         .shortName = "-l",
         .kind = ValueKind::Text,
         .valueName = "N",
         .modes = kPasswords,
         .choosesSize = true,
         .describe =
             [] {
                 // The default quoted is whatever a default-constructed PasswordSettings holds, so
                 // the help follows any change to it.
                 return Format(Translate("length in characters (%1$s to %2$s, default %3$s)"),
                               {std::to_string(kMinLength), std::to_string(kMaxLength),
                                std::to_string(PasswordSettings{}.length)});
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // A value above kMaxLength fails to parse and leaves nothing. A value below
                 // kMinLength parses and stays in o.length, but the refusal still reports it.
                 o.length = ParseDecimal<std::uint32_t>(v, kMaxLength);
                 return Unless(o.length && *o.length >= kMinLength, [] {
                     return Format(Translate("it takes a whole number from %1$s to %2$s."),
                                   {std::to_string(kMinLength), std::to_string(kMaxLength)});
                 });
             }},
        {.longName = "--min-entropy",
         .kind = ValueKind::Text,
         .valueName = "BITS",
         .choosesSize = true,
         .describe =
             [] {
                 return std::string(
                     Translate("the shortest length, or the fewest words, whose\n"
                               "exact entropy (both figures of --entropy) is at\n"
                               "least BITS; not with -l or -w"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.minEntropy = ReadEntropyTarget(v);
                 // The check is that ReadEntropyTarget produced a target; its own rules decide
                 // which text counts as positive.
                 return Unless(o.minEntropy.has_value(), [] {
                     return Translate("it takes a positive number of bits, as in 64 or 80.5.");
                 });
             }},
        {.longName = "--case",
         .shortName = "-c",
         .kind = ValueKind::Word,
         .valueName = "MODE",
         .words = ChoicesOf<kCaseChoices>,
         .modes = kClassicOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("upper (upper case letters only), lower (lower case\n"
                               "letters only) or both (either case, the default)"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // A bad word sets caseMode to nothing, clearing any value given earlier.
                 o.caseMode = ParseChoice(v, kCaseChoices);
                 return Unless(o.caseMode.has_value(),
                               [] { return Translate("it takes upper, lower or both."); });
             }},
        {.longName = "--symbols",
         .shortName = "-s",
         .kind = ValueKind::Word,
         .valueName = "MODE",
         .words = ChoicesOf<kSymbolChoices>,
         .modes = kClassicOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("none (no symbols, the default), required (at least\n"
                               "one symbol) or only (symbols only)"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.symbolMode = ParseChoice(v, kSymbolChoices);
                 return Unless(o.symbolMode.has_value(),
                               [] { return Translate("it takes none, required or only."); });
             }},
        {.longName = "--count",
         .shortName = "-n",
         .kind = ValueKind::Text,
         .valueName = "N",
         .describe =
             [] { return std::string(Translate("how many passwords to make (default 1)")); },
         .apply =
             [](Options& o, std::string_view v) {
                 // Unparsable text becomes 0, so a single test refuses both bad text and an
                 // explicit zero.
                 o.count = ParseDecimal<std::uint64_t>(v, kMaxCount).value_or(0);
                 return Unless(o.count >= 1, [] {
                     return Format(Translate("it takes a whole number from 1 to %1$s."),
                                   {std::to_string(kMaxCount)});
                 });
             }},
        {.longName = "--exclude",
         .shortName = "-x",
         .kind = ValueKind::Text,
         .valueName = "CHARS",
         .describe =
             [] {
                 return std::string(
                     Translate("never use the characters in CHARS (ASCII only);\n"
                               "each -x adds to the characters excluded"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // Each -x appends, so repeats accumulate and an empty value is taken without
                 // effect. The value is appended before the ASCII test.
                 o.excluded += v;
                 return Unless(IsAsciiText(v),
                               [] { return Translate("it takes ASCII characters only."); });
             }},
        {.longName = "--no-ambiguous",
         .shortName = "-B",
         .describe = [] { return std::string(Translate("never use the look-alikes 0 O 1 I l |")); },
         .apply =
             [](Options& o, std::string_view) {
                 // Appends to the same text as -x, so -B and -x combine.
                 o.excluded += kAmbiguousCharacters;
                 return Refusal();
             }},
        {.longName = "--require",
         .kind = ValueKind::WordList,
         .valueName = "CLASSES",
         .words = ChoicesOf<kClassChoices>,
         .describe =
             [] {
                 return Format(Translate("at least one character of each class named: upper,\n"
                                         "lower, digit or symbol, separated by commas; a count\n"
                                         "asks for more (digit=2: at least two digits), up to\n"
                                         "%1$s in all; a class given twice keeps the larger\n"
                                         "count; --require symbol is the same as -s required"),
                               {std::to_string(StringModel::kMaxRequiredCharacters)});
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // Counts merge into o.required across every --require given; ParseClasses keeps
                 // the larger count of a repeated class.
                 return Unless(ParseClasses(v, o.required), [] {
                     return Format(Translate("it takes upper, lower, digit and symbol, separated "
                                             "by commas, each of which a count may follow, as in "
                                             "digit=2, up to %1$s in all."),
                                   {std::to_string(StringModel::kMaxRequiredCharacters)});
                 });
             }},
        {.longName = "--rules",
         .kind = ValueKind::Text,
         .valueName = "RULES",
         .modes = kRulesOrPassphrase,
         .asks = Mode::Rules,
         .describe =
             [] {
                 return std::string(
                     Translate("make passwords that meet a site's password rules (the\n"
                               "passwordrules format); the rules of each --rules all\n"
                               "apply; not with -c, -s or --settings"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // Each --rules adds one more set to o.rules rather than replacing the last.
                 o.rules.emplace_back(v);
                 return Refusal();
             }},
        {.longName = "--site",
         .kind = ValueKind::Word,
         .valueName = "HOST",
         .words = SiteChoices,
         .modes = kRulesOrPassphrase,
         .asks = Mode::Rules,
         .describe =
             [] {
                 return std::string(
                     Translate("make passwords that meet the built-in rules of the\n"
                               "site HOST (a host or a URL); they apply with those\n"
                               "of --rules; not with -c, -s or --settings"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // NormaliseHost returns either the host or a HostProblem. Only the host is kept,
                 // so a later --site replaces an earlier one.
                 auto host = NormaliseHost(v);
                 if (const auto* problem = std::get_if<HostProblem>(&host)) {
                     return Refusal(HostRefusal(*problem));
                 }
                 o.site = std::get<std::string>(std::move(host));
                 return Refusal();
             }},
        {.longName = "--strict-site",
         .modes = kEveryMode,
         .describe =
             [] {
                 return std::string(
                     Translate("with --site, fail when the built-in rules name no\n"
                               "such site, instead of making a default password"));
             },
         .apply =
             [](Options& o, std::string_view) {
                 // A plain flag: its apply never refuses, and giving it twice changes nothing.
                 o.strictSite = true;
                 return Refusal();
             }},
        {.longName = "--list-sites",
         .inFile = InFile::CommandLineOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("print each site, built-in or of the configuration\n"
                               "file, and its rules, tab-separated, and exit"));
             },
         .apply =
             [](Options& o, std::string_view) {
                 o.listSites = true;
                 return Refusal();
             }},
        {.longName = "--words",
         .shortName = "-w",
         .kind = ValueKind::Text,
         .valueName = "N",
         .modes = kPassphraseOnly,
         .asks = Mode::Passphrase,
         .choosesSize = true,
         .describe =
             [] {
                 return Format(Translate("a passphrase of N words (1 to %1$s) instead of\n"
                                         "characters; not with -l, -c, -s or --settings"),
                               {std::to_string(kMaxPassphraseWords)});
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // Bounded above by kMaxPassphraseWords while parsing; zero parses and is refused
                 // by the test below.
                 o.words = ParseDecimal<std::uint32_t>(v, kMaxPassphraseWords);
                 return Unless(o.words && *o.words >= 1, [] {
                     return Format(Translate("it takes a whole number from 1 to %1$s."),
                                   {std::to_string(kMaxPassphraseWords)});
                 });
             }},
        {.longName = "--wordlist",
         .kind = ValueKind::FileOrWord,
         .valueName = "LIST",
         .words = WordListChoices,
         .modes = kPassphraseOnly,
         .asks = Mode::Passphrase,
         .describe =
             [] {
                 return std::string(
                     Translate("eff-long (the default, 7776 words), eff-short\n"
                               "(1296), ja (2048, in romaji), a file with one\n"
                               "word a line, or - for standard input"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // Stored before the test, even when empty. Whether it names a built-in list or a
                 // file is not decided here.
                 o.wordList = std::string(v);
                 return Unless(!v.empty(), [] {
                     return Translate(
                         "it takes the name of a built-in list or "
                         "the path of a file.");
                 });
             }},
        {.longName = "--separator",
         .kind = ValueKind::Text,
         .valueName = "CHARS",
         .modes = kPassphraseOnly,
         .asks = Mode::Passphrase,
         .describe =
             [] {
                 return Format(Translate("each gap between words is one of CHARS, drawn\n"
                                         "uniformly (default %1$s); '' joins the words"),
                               {PassphraseRequest{}.separators});
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.separators = std::string(v);
                 // CheckSeparators returns a problem or nothing, and Reason turns a problem into
                 // the refusal clause. The lambda captures `problem` by reference but runs inside
                 // Unless, before `problem` goes out of scope.
                 const auto problem = CheckSeparators(v);
                 return Unless(!problem, [&] { return Reason(*problem); });
             }},
        {.longName = "--word-case",
         .kind = ValueKind::Word,
         .valueName = "CASE",
         .words = ChoicesOf<kWordCaseChoices>,
         .modes = kPassphraseOnly,
         .asks = Mode::Passphrase,
         .describe =
             [] {
                 return std::string(
                     Translate("lower (the default), title, upper, or mixed (lower\n"
                               "or title, drawn for each word)"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 const auto mode = ParseChoice(v, kWordCaseChoices);
                 // Unlike --case, a bad word leaves any earlier wordCase as it was.
                 if (mode) {
                     o.wordCase = static_cast<WordCase>(*mode);
                 }
                 return Unless(mode.has_value(),
                               [] { return Translate("it takes lower, title, upper or mixed."); });
             }},
        {.longName = "--list-words",
         .modes = kPassphraseOnly,
         .asks = Mode::Passphrase,
         .inFile = InFile::CommandLineOnly,
         .describe =
             [] {
                 return std::string(Translate("print the words in use, one form a line, and exit"));
             },
         .apply =
             [](Options& o, std::string_view) {
                 o.listWords = true;
                 return Refusal();
             }},
        {.longName = "--settings",
         .kind = ValueKind::File,
         .valueName = "FILE",
         .modes = kClassicOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("read the settings from FILE (the Tarvolin.CFG format)"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.settingsFile = std::string(v);
                 // Only emptiness is refused here; the file itself is not opened.
                 return Unless(!v.empty(),
                               [] { return Translate("it takes the path of a settings file."); });
             }},
        {.longName = "--profile",
         .shortName = "-p",
         .kind = ValueKind::Profile,
         .valueName = "NAME",
         .inFile = InFile::CommandLineOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("apply the configuration file's [profile NAME] after\n"
                               "its [default] and before the options given here"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.profile = std::string(v);
                 return Unless(!v.empty(),
                               [] { return Translate("it takes the name of a profile."); });
             }},
        {.longName = "--list-profiles",
         .inFile = InFile::CommandLineOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("print each profile of the configuration file and its\n"
                               "options, as the file writes them, and exit"));
             },
         .apply =
             [](Options& o, std::string_view) {
                 o.listProfiles = true;
                 return Refusal();
             }},
        {.longName = "--config",
         .kind = ValueKind::File,
         .valueName = "FILE",
         .inFile = InFile::CommandLineOnly,
         .describe =
             [] {
                 return std::string(
                     Translate("read the configuration from FILE instead of the\n"
                               "user's file (see FILES in the manual)"));
             },
         .apply =
             [](Options& o, std::string_view v) {
                 o.configFile = std::string(v);
                 return Unless(!v.empty(), [] {
                     return Translate("it takes the path of a configuration file.");
                 });
             }},
        {.longName = "--no-config",
         .inFile = InFile::CommandLineOnly,
         .describe = [] { return std::string(Translate("read no configuration file")); },
         .apply =
             [](Options& o, std::string_view) {
                 o.noConfig = true;
                 return Refusal();
             }},
        {.longName = "--entropy",
         .describe =
             [] {
                 return std::string(
                     Translate("write the entropy and min-entropy to standard error"));
             },
         .apply =
             [](Options& o, std::string_view) {
                 o.printEntropy = true;
                 return Refusal();
             }},
        {.longName = "--seed",
         .kind = ValueKind::Text,
         .valueName = "N",
         .inFile = InFile::MakesPredictable,
         .describe =
             [] {
                 return Format(Translate("use a fixed sequence, for reproducing output (0 to\n"
                                         "%1$s); never for secrets. Only N modulo 2^24\n"
                                         "counts, and the sequence repeats after 2^24 bytes"),
                               {std::to_string(kMaxSeed)});
             },
         .apply =
             [](Options& o, std::string_view v) {
                 // The whole uint32 range is accepted, 0 included; only what the parse refuses is
                 // turned away.
                 o.seed = ParseDecimal<std::uint32_t>(v, kMaxSeed);
                 return Unless(o.seed.has_value(), [] {
                     return Format(Translate("it takes a whole number from 0 to %1$s."),
                                   {std::to_string(kMaxSeed)});
                 });
             }},
        {.longName = "--help",
         .shortName = "-h",
         .inFile = InFile::CommandLineOnly,
         .describe = [] { return std::string(Translate("show this help")); },
         .apply =
             [](Options& o, std::string_view) {
                 // The first of --help and --version wins, as either ends the run.
                 o.action = o.action == Action::Generate ? Action::Help : o.action;
                 // A later --help does not replace an earlier --version.
                 return Refusal();
             }},
        {.longName = "--version",
         .inFile = InFile::CommandLineOnly,
         .describe = [] { return std::string(Translate("show the version and the licence")); },
         .apply =
             [](Options& o, std::string_view) {
                 // Mirrors --help: whichever of the two comes first sets the action.
                 o.action = o.action == Action::Generate ? Action::Version : o.action;
                 return Refusal();
             }},
    };
    return table;
}

#ifdef _WIN32
// Elsewhere "/?" is not special and is read as an operand.
constexpr bool kSlashQuestionIsHelp = true;
#else
constexpr bool kSlashQuestionIsHelp = false;
#endif

// A long name this close to a real one, in edits of one character, is taken
// for a slip of the keyboard.
constexpr std::size_t kNearMiss = 2;

// The Levenshtein distance, in one row: the names are short.
std::size_t Edits(std::string_view a, std::string_view b)
{
    // A single row of the dynamic-programming table; row[j] starts as the cost of building b's
    // first j characters from nothing.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // `diagonal` holds the previous row's value at j - 1, which the substitution step needs
        // after row[j - 1] has been overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            // Deletion, insertion or substitution; equal characters substitute for free. For
            // example, "--lenght" against "--length" costs 2, two substitutions.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The nearest long name within kNearMiss edits of `name`, the first of the
// table's order on a tie.
const OptionDef* Nearest(std::string_view name)
{
    const OptionDef* nearest = nullptr;
    // Starting at kNearMiss + 1 admits only distances up to kNearMiss. The strict comparison keeps
    // the first option of the table on a tie.
    std::size_t best = kNearMiss + 1;
    for (const OptionDef& option : Table()) {
        // Both strings include the leading "--", which match and cost nothing.
        if (const std::size_t edits = Edits(name, option.longName); edits < best) {
            best = edits;
            nearest = &option;
        }
    }
    return nearest;
}

bool IsWholeNumber(std::string_view text)
{
    // ASCII digits only, of any length: a number too large for any option still counts as whole.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ExtraOperand(std::string_view operand)
{
    if (operand.empty()) {
        // An empty operand would show as nothing, so it is quoted as ''.
        return Format(Translate("Extra operand: %1$s"), {"''"});
    }
    const std::string shown = ShownName(operand);
    // The operand most often meant: a length without its option.
    if (IsWholeNumber(operand)) {
        // For example, "12" gives "Extra operand: 12 (for the length, -l 12)"; %1$s is used twice
        // in the format.
        return Format(Translate("Extra operand: %1$s (for the length, -l %1$s)"), {shown});
    }
    return Format(Translate("Extra operand: %1$s"), {shown});
}

// Every word is read whatever went wrong before it, and only the first
// error is kept, so that a --help or --version anywhere still wins.
class Parser {
public:
    // Holds a reference to `args`, so the vector must outlive the parser.
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    ParseResult Run()
    {
        std::optional<std::string_view> operand;
        while (next_ < args_.size()) {
            const std::string_view arg = args_[next_++];
            // "--" ends the options. Only the word right after it is looked at, kept as the
            // operand if none came before. For "-- a b", "a" is reported and "b" is never read.
            if (arg == "--") {
                if (next_ < args_.size()) {
                    // value_or keeps the first operand seen anywhere; later ones are passed over.
                    operand = operand.value_or(args_[next_]);
                }
                break;
            }
            if (kSlashQuestionIsHelp && arg == "/?") {
                Apply(*FindOption("--help"), {});
            } else if (arg.starts_with("--")) {
                ParseLong(arg);
            } else if (arg.size() > 1 && arg.front() == '-') {
                ParseShorts(arg);
            } else {
                // As getopt_long permutes: the options after it still count,
                // and their errors come first.
                operand = operand.value_or(arg);
            }
        }
        if (operand) {
            Fail(ExtraOperand(*operand));
        }
        // --help or --version clears any error, so they win even over earlier mistakes and over an
        // extra operand.
        if (result_.options.action != Action::Generate) {
            result_.error.clear();
        }
        return result_;
    }

private:
    // "--name=value" carries its value; otherwise an option that takes one
    // takes the next word, whatever it is.
    void ParseLong(std::string_view arg)
    {
        std::optional<std::string_view> inlineValue;
        std::string_view name = arg;
        // The split is at the first '=', so "--exclude==x" gives the name "--exclude" and the
        // value "=x".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            name = arg.substr(0, eq);
        }
        const OptionDef* option = FindLong(name);
        if (option == nullptr) {
            // FindLong has already set the error, naming an unknown or ambiguous option.
            return;
        }
        if (!option->TakesValue()) {
            if (inlineValue) {
                // Applies even to an empty inline value: "--entropy=" is refused.
                Fail(Format(Translate("Option %1$s takes no value."), {option->longName}));
                return;
            }
            Apply(*option, {});
            return;
        }
        if (inlineValue) {
            Apply(*option, *inlineValue);
        } else {
            // Passes the name as typed, which may be an abbreviation, so that the message quotes
            // what the user wrote.
            ApplyNextWord(*option, name);
        }
    }

    // "-Bl12": flags one after another; an option that takes a value takes
    // the rest of the word, or the next word when the rest is empty. "-?"
    // is --help, as many programs have it.
    void ParseShorts(std::string_view arg)
    {
        for (std::size_t i = 1; i < arg.size(); ++i) {
            // Builds a NUL-terminated "-X" so that it compares with the table's short names.
            const char shortName[] = {'-', arg[i], '\0'};
            const auto& table = Table();
            const auto option =
                arg[i] == '?'
                    ? std::find_if(table.begin(), table.end(),
                                   [](const OptionDef& o) { return o.longName == "--help"; })
                    : std::find_if(table.begin(), table.end(),
                                   [&](const OptionDef& o) { return o.shortName == shortName; });
            if (option == table.end()) {
                // The rest of the word may be this unknown option's value.
                Fail(Format(Translate("Unknown option: %1$s"), {Shown(shortName)}));
                return;
            }
            if (!option->TakesValue()) {
                Apply(*option, {});
            } else if (i + 1 < arg.size()) {
                // The rest of the word is the value: "-l12" gives "12", and "-Bl12" applies -B,
                // then -l with "12".
                Apply(*option, arg.substr(i + 1));
                return;
            } else {
                ApplyNextWord(*option, shortName);
                return;
            }
        }
    }

    // The option whose long name is `name` or, failing that, the one option
    // whose long name starts with it; nothing, with the error set, otherwise.
    const OptionDef* FindLong(std::string_view name)
    {
        std::vector<const OptionDef*> candidates;
        for (const OptionDef& option : Table()) {
            // An exact name returns at once, before any prefix candidates are counted.
            if (option.longName == name) {
                return &option;
            }
            // A prefix must reach past "--". "--len" matches only --length. "--list" matches
            // --list-sites, --list-words and --list-profiles, and so is ambiguous.
            if (name.size() > 2 && option.longName.starts_with(name)) {
                candidates.push_back(&option);
            }
        }
        if (candidates.size() == 1) {
            return candidates.front();
        }
        if (candidates.empty()) {
            // No prefix matched, so the message offers the nearest name within kNearMiss edits,
            // when there is one.
            const OptionDef* nearest = Nearest(name);
            Fail(nearest ? Format(Translate("Unknown option: %1$s; did you mean %2$s?"),
                                  {ShownName(name), nearest->longName})
                         : Format(Translate("Unknown option: %1$s"), {ShownName(name)}));
            return nullptr;
        }
        std::string names;
        for (const OptionDef* option : candidates) {
            // TRANSLATORS: between the options an abbreviation could stand for.
            names += names.empty() ? "" : Translate(", ");
            names += option->longName;
        }
        Fail(Format(Translate("Option %1$s is ambiguous: it could be %2$s."),
                    {ShownName(name), names}));
        return nullptr;
    }

    void ApplyNextWord(const OptionDef& option, std::string_view written)
    {
        // The option was the last word, so there is no value to take.
        if (next_ == args_.size()) {
            Fail(Format(Translate("Option %1$s needs a value."), {Shown(written)}));
            return;
        }
        // Takes the next word whatever it looks like. "-x -B" excludes '-' and 'B' rather than
        // applying -B.
        Apply(option, args_[next_++]);
    }

    void Apply(const OptionDef& option, std::string_view value)
    {
        // ApplyOption formats the full message, quoting the long name.
        if (Refusal refused = ApplyOption(result_.options, option, value, option.longName)) {
            Fail(std::move(*refused));
        }
        // Recorded even when the value was refused, with the value as typed.
        result_.given.push_back({&option, std::string(value), 0});
    }

    void Fail(std::string message)
    {
        // Only the first error is kept; later ones are dropped.
        if (result_.error.empty()) {
            result_.error = std::move(message);
        }
    }

    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    ParseResult result_;
};

}  // namespace

std::span<const OptionDef> OptionTable()
{
    return Table();
}

const OptionDef* FindOption(std::string_view longName)
{
    const auto& table = Table();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const OptionDef& o) { return o.longName == longName; });
    return found == table.end() ? nullptr : &*found;
}

ParseResult ParseArguments(const std::vector<std::string_view>& args)
{
    return Parser(args).Run();
}

const OptionDef* NearestOption(std::string_view longName)
{
    return Nearest(longName);
}

std::optional<std::string> ApplyOption(Options& options, const OptionDef& option,
                                       std::string_view value, std::string_view written)
{
    // apply runs first, so even a refused value marks the option as given.
    const Refusal takes = option.apply(options, value);
    auto& given = options.given;
    // Each long name appears once in `given`, in the order the options were first given.
    if (std::find(given.begin(), given.end(), option.longName) == given.end()) {
        given.push_back(option.longName);
    }
    if (!takes) {
        return std::nullopt;
    }
    // The refusal clause becomes the full "Invalid value" message, quoting the name as written.
    return InvalidValueMessage(value, written, *takes);
}

std::string InvalidValueMessage(std::string_view value, std::string_view name, std::string_view why)
{
    // The value passes through ShownName before it is quoted.
    return Format(Translate("Invalid value '%1$s' for %2$s: %3$s"), {ShownName(value), name, why});
}

Options OptionsOf(std::span<const GivenOption> given)
{
    // Replays the layered options in order on fresh Options. Because each apply is repeated,
    // adding options such as -x accumulate as if typed.
    Options options;
    for (const GivenOption& g : given) {
        // Each value was checked when it was given.
        ApplyOption(options, *g.option, g.value, g.option->longName);
    }
    return options;
}

Mode ModeOf(const Options& options)
{
    Mode mode = Mode::Classic;
    for (const std::string_view name : options.given) {
        // Every name in `given` was recorded by ApplyOption from a table entry's long name, so
        // FindOption finds it.
        const OptionDef* option = FindOption(name);
        if (option->asks && *option->asks > mode) {
            mode = *option->asks;
        }
    }
    return mode;
}

std::optional<Conflict> FindConflict(const Options& options)
{
    const Mode mode = ModeOf(options);
    const OptionDef* size = nullptr;
    // Walks the table's order, not the order given. With "-w 5 -l 12" the mode is Passphrase, and
    // --length, which lacks that mode and comes first in the table, is reported as
    // Conflict{--length, nullptr, Passphrase}.
    for (const OptionDef& option : Table()) {
        if (std::find(options.given.begin(), options.given.end(), option.longName) ==
            options.given.end()) {
            continue;
        }
        if (!option.modes.Has(mode)) {
            // A null second option marks an option that the asked-for mode does not allow.
            return Conflict{&option, nullptr, mode};
        }
        if (option.choosesSize && size != nullptr) {
            // Pairs the first size-choosing option the table reaches with the next one given.
            return Conflict{size, &option, mode};
        }
        size = option.choosesSize ? &option : size;
    }
    return std::nullopt;
}

}  // namespace tarvolin::cli
