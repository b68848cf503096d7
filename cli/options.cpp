#include "cli/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "cli/format.h"
#include "cli/language.h"
#include "cli/shown.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/text/utf8.h"

namespace tarvolin::cli {

namespace {

constexpr std::array kCaseChoices{Choice{"upper", CASE_UPPER_ONLY},
                                  Choice{"lower", CASE_LOWER_ONLY}, Choice{"both", CASE_BOTH}};
constexpr std::array kSymbolChoices{Choice{"none", SYMBOLS_NONE},
                                    Choice{"required", SYMBOLS_REQUIRED},
                                    Choice{"only", SYMBOLS_ONLY}};
constexpr std::array kClassChoices{Choice{"upper", static_cast<std::int32_t>(CharClass::Upper)},
                                   Choice{"lower", static_cast<std::int32_t>(CharClass::Lower)},
                                   Choice{"digit", static_cast<std::int32_t>(CharClass::Digit)},
                                   Choice{"symbol", static_cast<std::int32_t>(CharClass::Symbol)}};

constexpr std::array kWordCaseChoices{Choice{"lower", static_cast<std::int32_t>(WordCase::Lower)},
                                      Choice{"title", static_cast<std::int32_t>(WordCase::Title)},
                                      Choice{"upper", static_cast<std::int32_t>(WordCase::Upper)},
                                      Choice{"mixed", static_cast<std::int32_t>(WordCase::Mixed)}};

// The built-in lists, for the completions; a test holds them to the core's.
constexpr std::array kWordListChoices{Choice{"eff-long", 0}, Choice{"eff-short", 1},
                                      Choice{"ja", 2}};

constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();

// Plain decimal digits only: no sign, no blanks, no overflow.
template <typename T>
std::optional<T> ParseDecimal(std::string_view text, T max)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '-' || text.front() == '+' || ec != std::errc{} ||
        ptr != end || value > max) {
        return std::nullopt;
    }
    return value;
}

// A positive decimal number, as in 64 or 80.5: digits with at most one
// point, and no sign, exponent, blank, infinity or NaN.
std::optional<std::int32_t> ParseChoice(std::string_view text, std::span<const Choice> choices)
{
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
bool ParseClasses(std::string_view text, ClassCounts& counts)
{
    for (;;) {
        const auto comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const auto eq = item.find('=');
        const auto value = ParseChoice(item.substr(0, eq), kClassChoices);
        const std::optional<std::uint32_t> count =
            eq == std::string_view::npos
                ? std::optional<std::uint32_t>(1)
                : ParseDecimal<std::uint32_t>(item.substr(eq + 1), kMaxLength);
        if (!value || !count || *count == 0) {
            return false;
        }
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
    return std::all_of(text.begin(), text.end(), [](char c) { return IsAscii(c); });
}

// Nothing when the option took its value; otherwise the message saying why not.
using Refusal = std::optional<std::string>;

Refusal Unless(bool taken, std::string_view message)
{
    return taken ? Refusal() : Refusal(std::string(message));
}

// The descriptions keep within 80 columns: 25 for the names, then at most 55
// (a Japanese character takes two).
constexpr std::array kOptions{
    OptionDef{"--length",
              "-l",
              ValueKind::Text,
              "N",
              {},
              [] {
                  return Format(Translate("length in characters (%1$s to %2$s, default %3$s)"),
                                {std::to_string(kMinLength), std::to_string(kMaxLength),
                                 std::to_string(PasswordSettings{}.length)});
              },
              [](Options& o, std::string_view v) {
                  o.length = ParseDecimal<std::uint32_t>(v, kMaxLength);
                  return Unless(
                      o.length && *o.length >= kMinLength,
                      Format(Translate("--length takes a whole number from %1$s to %2$s."),
                             {std::to_string(kMinLength), std::to_string(kMaxLength)}));
              }},
    OptionDef{"--min-entropy",
              "",
              ValueKind::Text,
              "BITS",
              {},
              [] {
                  return std::string(
                      Translate("the shortest length, or the fewest words, whose\n"
                                "exact entropy (both figures of --entropy) is at\n"
                                "least BITS; not with -l or -w"));
              },
              [](Options& o, std::string_view v) {
                  o.minEntropy = ReadEntropyTarget(v);
                  return Unless(o.minEntropy.has_value(),
                                Translate("--min-entropy takes a positive number of bits, as in "
                                          "64 or 80.5."));
              }},
    OptionDef{"--case", "-c", ValueKind::Word, "MODE", kCaseChoices,
              [] {
                  return std::string(
                      Translate("upper (upper case letters only), lower (lower case\n"
                                "letters only) or both (either case, the default)"));
              },
              [](Options& o, std::string_view v) {
                  o.caseMode = ParseChoice(v, kCaseChoices);
                  return Unless(o.caseMode.has_value(),
                                Translate("--case takes upper, lower or both."));
              }},
    OptionDef{"--symbols", "-s", ValueKind::Word, "MODE", kSymbolChoices,
              [] {
                  return std::string(
                      Translate("none (no symbols, the default), required (at least\n"
                                "one symbol) or only (symbols only)"));
              },
              [](Options& o, std::string_view v) {
                  o.symbolMode = ParseChoice(v, kSymbolChoices);
                  return Unless(o.symbolMode.has_value(),
                                Translate("--symbols takes none, required or only."));
              }},
    OptionDef{"--count",
              "-n",
              ValueKind::Text,
              "N",
              {},
              [] { return std::string(Translate("how many passwords to make (default 1)")); },
              [](Options& o, std::string_view v) {
                  o.count = ParseDecimal<std::uint64_t>(v, kMaxCount).value_or(0);
                  return Unless(o.count >= 1,
                                Format(Translate("--count takes a whole number from 1 to %1$s."),
                                       {std::to_string(kMaxCount)}));
              }},
    OptionDef{"--exclude",
              "-x",
              ValueKind::Text,
              "CHARS",
              {},
              [] {
                  return std::string(
                      Translate("never use the characters in CHARS (ASCII only);\n"
                                "each -x adds to the characters excluded"));
              },
              [](Options& o, std::string_view v) {
                  o.excluded += v;
                  return Unless(IsAsciiText(v),
                                Translate("--exclude takes ASCII characters only."));
              }},
    OptionDef{"--no-ambiguous",
              "-B",
              ValueKind::None,
              "",
              {},
              [] { return std::string(Translate("never use the look-alikes 0 O 1 I l |")); },
              [](Options& o, std::string_view) {
                  o.excluded += kAmbiguousCharacters;
                  return Refusal();
              }},
    OptionDef{"--require", "", ValueKind::WordList, "CLASSES", kClassChoices,
              [] {
                  return std::string(
                      Translate("at least one character of each class named: upper,\n"
                                "lower, digit or symbol, separated by commas; a count\n"
                                "asks for more (digit=2: at least two digits); a class\n"
                                "given twice keeps the larger count; --require symbol\n"
                                "is the same as -s required"));
              },
              [](Options& o, std::string_view v) {
                  return Unless(ParseClasses(v, o.required),
                                Format(Translate("--require takes upper, lower, digit and symbol, "
                                                 "separated by commas. A count from 1 to %1$s "
                                                 "may follow one, as in digit=2."),
                                       {std::to_string(kMaxLength)}));
              }},
    OptionDef{"--rules",
              "",
              ValueKind::Text,
              "RULES",
              {},
              [] {
                  return std::string(
                      Translate("make passwords that meet a site's password rules (the\n"
                                "passwordrules format); not with -c, -s or --settings"));
              },
              [](Options& o, std::string_view v) {
                  o.rules = std::string(v);
                  return Refusal();
              }},
    OptionDef{"--words",
              "-w",
              ValueKind::Text,
              "N",
              {},
              [] {
                  return Format(Translate("a passphrase of N words (1 to %1$s) instead of\n"
                                          "characters; not with -l, -c, -s or --settings"),
                                {std::to_string(kMaxPassphraseWords)});
              },
              [](Options& o, std::string_view v) {
                  o.words = ParseDecimal<std::uint32_t>(v, kMaxPassphraseWords);
                  return Unless(o.words && *o.words >= 1,
                                Format(Translate("--words takes a whole number from 1 to %1$s."),
                                       {std::to_string(kMaxPassphraseWords)}));
              }},
    OptionDef{"--wordlist", "", ValueKind::FileOrWord, "LIST", kWordListChoices,
              [] {
                  return std::string(
                      Translate("eff-long (the default, 7776 words), eff-short\n"
                                "(1296), ja (2048, in romaji), or a file with one\n"
                                "word a line"));
              },
              [](Options& o, std::string_view v) {
                  o.wordList = std::string(v);
                  return Unless(!v.empty(), Translate("--wordlist takes the name of a built-in "
                                                      "list or the path of a file."));
              }},
    OptionDef{"--separator",
              "",
              ValueKind::Text,
              "CHARS",
              {},
              [] {
                  return std::string(
                      Translate("each gap between words is one of CHARS, drawn\n"
                                "uniformly (default -); '' joins the words"));
              },
              [](Options& o, std::string_view v) {
                  o.separators = std::string(v);
                  return Unless(IsPrintableUtf8(v),
                                Translate("--separator takes printable UTF-8 characters."));
              }},
    OptionDef{"--word-case", "", ValueKind::Word, "CASE", kWordCaseChoices,
              [] {
                  return std::string(
                      Translate("lower (the default), title, upper, or mixed (lower\n"
                                "or title, drawn for each word)"));
              },
              [](Options& o, std::string_view v) {
                  const auto mode = ParseChoice(v, kWordCaseChoices);
                  if (mode) {
                      o.wordCase = static_cast<WordCase>(*mode);
                  }
                  return Unless(mode.has_value(),
                                Translate("--word-case takes lower, title, upper or mixed."));
              }},
    OptionDef{
        "--list-words",
        "",
        ValueKind::None,
        "",
        {},
        [] { return std::string(Translate("print the list in use, one word a line, and exit")); },
        [](Options& o, std::string_view) {
            o.listWords = true;
            return Refusal();
        }},
    OptionDef{
        "--settings",
        "",
        ValueKind::File,
        "FILE",
        {},
        [] {
            return std::string(Translate("read the settings from FILE (the Tarvolin.CFG format)"));
        },
        [](Options& o, std::string_view v) {
            o.settingsFile = std::string(v);
            return Unless(!v.empty(), Translate("--settings takes the path of a settings file."));
        }},
    OptionDef{"--entropy",
              "",
              ValueKind::None,
              "",
              {},
              [] {
                  return std::string(
                      Translate("write the entropy and min-entropy to standard error"));
              },
              [](Options& o, std::string_view) {
                  o.printEntropy = true;
                  return Refusal();
              }},
    OptionDef{"--seed",
              "",
              ValueKind::Text,
              "N",
              {},
              [] {
                  return Format(Translate("use a fixed sequence, for reproducing output (0 to\n"
                                          "%1$s); never for secrets. Only N modulo 2^24\n"
                                          "counts, and the sequence repeats after 2^24 bytes"),
                                {std::to_string(kMaxSeed)});
              },
              [](Options& o, std::string_view v) {
                  o.seed = ParseDecimal<std::uint32_t>(v, kMaxSeed);
                  return Unless(o.seed.has_value(),
                                Format(Translate("--seed takes a whole number from 0 to %1$s."),
                                       {std::to_string(kMaxSeed)}));
              }},
    OptionDef{"--help",
              "-h",
              ValueKind::None,
              "",
              {},
              [] { return std::string(Translate("show this help")); },
              [](Options& o, std::string_view) {
                  o.action = Action::Help;
                  return Refusal();
              }},
    OptionDef{"--version",
              "",
              ValueKind::None,
              "",
              {},
              [] { return std::string(Translate("show the version and the licence")); },
              [](Options& o, std::string_view) {
                  o.action = Action::Version;
                  return Refusal();
              }},
};

#ifdef _WIN32
constexpr bool kSlashQuestionIsHelp = true;
#else
constexpr bool kSlashQuestionIsHelp = false;
#endif

const OptionDef& HelpOption()
{
    return *std::find_if(kOptions.begin(), kOptions.end(),
                         [](const OptionDef& o) { return o.longName == "--help"; });
}

class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    ParseResult Run()
    {
        std::optional<std::string_view> operand;
        while (next_ < args_.size() && result_.error.empty()) {
            const std::string_view arg = args_[next_++];
            if (arg == "--") {
                if (next_ < args_.size()) {
                    operand = operand.value_or(args_[next_]);
                }
                break;
            }
            if (kSlashQuestionIsHelp && arg == "/?") {
                Apply(HelpOption(), {});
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
        if (result_.error.empty() && operand) {
            result_.error = Format(Translate("Extra operand: %1$s"), {Shown(*operand)});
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
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            name = arg.substr(0, eq);
        }
        const OptionDef* option = FindLong(name);
        if (option == nullptr) {
            return;
        }
        if (!option->TakesValue()) {
            if (inlineValue) {
                result_.error =
                    Format(Translate("Option %1$s takes no value."), {Shown(option->longName)});
                return;
            }
            Apply(*option, {});
            return;
        }
        if (inlineValue) {
            Apply(*option, *inlineValue);
        } else {
            ApplyNextWord(*option, name);
        }
    }

    // "-Bl12": flags one after another; an option that takes a value takes
    // the rest of the word, or the next word when the rest is empty.
    void ParseShorts(std::string_view arg)
    {
        for (std::size_t i = 1; i < arg.size() && result_.error.empty(); ++i) {
            const char shortName[] = {'-', arg[i], '\0'};
            const auto option =
                std::find_if(kOptions.begin(), kOptions.end(),
                             [&](const OptionDef& o) { return o.shortName == shortName; });
            if (option == kOptions.end()) {
                result_.error = Format(Translate("Unknown option: %1$s"), {Shown(shortName)});
                return;
            }
            if (!option->TakesValue()) {
                Apply(*option, {});
            } else if (i + 1 < arg.size()) {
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
        for (const OptionDef& option : kOptions) {
            if (option.longName == name) {
                return &option;
            }
            if (name.size() > 2 && option.longName.starts_with(name)) {
                candidates.push_back(&option);
            }
        }
        if (candidates.size() == 1) {
            return candidates.front();
        }
        if (candidates.empty()) {
            result_.error = Format(Translate("Unknown option: %1$s"), {Shown(name)});
            return nullptr;
        }
        std::string names;
        for (const OptionDef* option : candidates) {
            // TRANSLATORS: between the options an abbreviation could stand for.
            names += names.empty() ? "" : Translate(", ");
            names += option->longName;
        }
        result_.error =
            Format(Translate("Option %1$s is ambiguous: it could be %2$s."), {Shown(name), names});
        return nullptr;
    }

    void ApplyNextWord(const OptionDef& option, std::string_view written)
    {
        if (next_ == args_.size()) {
            result_.error = Format(Translate("Option %1$s needs a value."), {Shown(written)});
            return;
        }
        Apply(option, args_[next_++]);
    }

    void Apply(const OptionDef& option, std::string_view value)
    {
        if (const Refusal refusal = option.apply(result_.options, value)) {
            result_.error = *refusal;
        }
    }

    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    ParseResult result_;
};

}  // namespace

std::span<const OptionDef> OptionTable()
{
    return kOptions;
}

ParseResult ParseArguments(const std::vector<std::string_view>& args)
{
    return Parser(args).Run();
}

}  // namespace tarvolin::cli
