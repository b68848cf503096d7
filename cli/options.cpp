#include "cli/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "cli/format.h"
#include "cli/language.h"
#include "cli/problem_messages.h"
#include "cli/shown.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/text/utf8.h"

namespace tarvolin::cli {

namespace {

struct Choice {
    std::string_view name;
    std::int32_t value;
};

constexpr std::array kCaseChoices{Choice{"upper", CASE_UPPER_ONLY},
                                  Choice{"lower", CASE_LOWER_ONLY}, Choice{"both", CASE_BOTH}};
constexpr std::array kSymbolChoices{Choice{"none", SYMBOLS_NONE},
                                    Choice{"required", SYMBOLS_REQUIRED},
                                    Choice{"only", SYMBOLS_ONLY}};

constexpr std::array kWordCaseChoices{Choice{"lower", static_cast<std::int32_t>(WordCase::Lower)},
                                      Choice{"title", static_cast<std::int32_t>(WordCase::Title)},
                                      Choice{"upper", static_cast<std::int32_t>(WordCase::Upper)},
                                      Choice{"mixed", static_cast<std::int32_t>(WordCase::Mixed)}};

constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max();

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

constexpr std::array kClassChoices{Choice{"upper", static_cast<std::int32_t>(CharClass::Upper)},
                                   Choice{"lower", static_cast<std::int32_t>(CharClass::Lower)},
                                   Choice{"digit", static_cast<std::int32_t>(CharClass::Digit)},
                                   Choice{"symbol", static_cast<std::int32_t>(CharClass::Symbol)}};

template <std::size_t N>
std::optional<std::int32_t> ParseChoice(std::string_view text, const std::array<Choice, N>& choices)
{
    for (const auto& choice : choices) {
        if (choice.name == text) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// A comma-separated list of class names, each with an optional count
// (`digit=2`; 1 without), set in `counts`.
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
        counts[static_cast<std::size_t>(*value)] = *count;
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

constexpr std::array kOptions{
    OptionDef{"--length", "-l", true,
              [](Options& o, std::string_view v) {
                  o.length = ParseDecimal<std::uint32_t>(v, kMaxLength);
                  return Unless(o.length && *o.length >= kMinLength,
                                Message(Problem::LengthOutOfRange));
              }},
    OptionDef{"--case", "-c", true,
              [](Options& o, std::string_view v) {
                  o.caseMode = ParseChoice(v, kCaseChoices);
                  return Unless(o.caseMode.has_value(),
                                Translate("--case takes upper, lower or both."));
              }},
    OptionDef{"--symbols", "-s", true,
              [](Options& o, std::string_view v) {
                  o.symbolMode = ParseChoice(v, kSymbolChoices);
                  return Unless(o.symbolMode.has_value(),
                                Translate("--symbols takes none, required or only."));
              }},
    OptionDef{"--count", "-n", true,
              [](Options& o, std::string_view v) {
                  o.count = ParseDecimal<std::uint64_t>(v, kMaxCount).value_or(0);
                  return Unless(o.count >= 1,
                                Format(Translate("--count takes a whole number from 1 to %1$s."),
                                       {std::to_string(kMaxCount)}));
              }},
    OptionDef{"--exclude", "-x", true,
              [](Options& o, std::string_view v) {
                  o.excluded += v;
                  return Unless(IsAsciiText(v),
                                Translate("--exclude takes ASCII characters only."));
              }},
    OptionDef{"--no-ambiguous", "-B", false,
              [](Options& o, std::string_view) {
                  o.excluded += kAmbiguousCharacters;
                  return Refusal();
              }},
    OptionDef{"--require", "", true,
              [](Options& o, std::string_view v) {
                  return Unless(ParseClasses(v, o.required),
                                Format(Translate("--require takes upper, lower, digit and symbol, "
                                                 "separated by commas. A count from 1 to %1$s "
                                                 "may follow one, as in digit=2."),
                                       {std::to_string(kMaxLength)}));
              }},
    OptionDef{"--rules", "", true,
              [](Options& o, std::string_view v) {
                  o.rules = std::string(v);
                  return Refusal();
              }},
    OptionDef{"--words", "-w", true,
              [](Options& o, std::string_view v) {
                  o.words = ParseDecimal<std::uint32_t>(v, kMaxPassphraseWords);
                  return Unless(o.words && *o.words >= 1,
                                Format(Translate("--words takes a whole number from 1 to %1$s."),
                                       {std::to_string(kMaxPassphraseWords)}));
              }},
    OptionDef{"--wordlist", "", true,
              [](Options& o, std::string_view v) {
                  o.wordList = std::string(v);
                  return Unless(!v.empty(), Translate("--wordlist takes the name of a built-in "
                                                      "list or the path of a file."));
              }},
    OptionDef{"--separator", "", true,
              [](Options& o, std::string_view v) {
                  o.separators = std::string(v);
                  return Unless(IsValidUtf8(v), Translate("--separator takes UTF-8 characters."));
              }},
    OptionDef{"--word-case", "", true,
              [](Options& o, std::string_view v) {
                  const auto mode = ParseChoice(v, kWordCaseChoices);
                  if (mode) {
                      o.wordCase = static_cast<WordCase>(*mode);
                  }
                  return Unless(mode.has_value(),
                                Translate("--word-case takes lower, title, upper or mixed."));
              }},
    OptionDef{"--list-words", "", false,
              [](Options& o, std::string_view) {
                  o.listWords = true;
                  return Refusal();
              }},
    OptionDef{"--settings", "", true,
              [](Options& o, std::string_view v) {
                  o.settingsFile = std::string(v);
                  return Unless(!v.empty(),
                                Translate("--settings takes the path of a settings file."));
              }},
    OptionDef{"--entropy", "", false,
              [](Options& o, std::string_view) {
                  o.printEntropy = true;
                  return Refusal();
              }},
    OptionDef{"--seed", "", true,
              [](Options& o, std::string_view v) {
                  constexpr std::uint32_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();
                  o.seed = ParseDecimal<std::uint32_t>(v, kMaxSeed);
                  return Unless(o.seed.has_value(),
                                Format(Translate("--seed takes a whole number from 0 to %1$s."),
                                       {std::to_string(kMaxSeed)}));
              }},
    OptionDef{"--help", "-h", false,
              [](Options& o, std::string_view) {
                  o.action = Action::Help;
                  return Refusal();
              }},
    OptionDef{"--version", "", false,
              [](Options& o, std::string_view) {
                  o.action = Action::Version;
                  return Refusal();
              }},
};

const OptionDef* FindOption(std::string_view name)
{
    for (const OptionDef& option : kOptions) {
        if (name == option.longName || (!option.shortName.empty() && name == option.shortName)) {
            return &option;
        }
    }
    return nullptr;
}

class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

    ParseResult Run()
    {
        while (next_ < args_.size() && result_.error.empty()) {
            ParseOne(args_[next_++]);
        }
        return result_;
    }

private:
    // One option as written: "--name=value" carries its value, otherwise an
    // option that takes one takes the next argument, whatever it is.
    void ParseOne(std::string_view arg)
    {
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        const OptionDef* option = FindOption(arg);
        if (!option) {
            result_.error = Format(Translate("Unknown option: %1$s"), {Shown(arg)});
            return;
        }
        if (!option->takesValue) {
            option->apply(result_.options, {});
            if (inlineValue) {
                result_.error = Format(Translate("Option %1$s takes no value."), {Shown(arg)});
            }
            return;
        }
        if (!inlineValue && next_ == args_.size()) {
            result_.error = Format(Translate("Option %1$s needs a value."), {Shown(arg)});
            return;
        }
        const std::string_view value = inlineValue ? *inlineValue : args_[next_++];
        if (const Refusal refusal = option->apply(result_.options, value)) {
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
