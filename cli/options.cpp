#include "cli/options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "generator/messages.h"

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

// A comma-separated list of class names, added to `classes`.
bool ParseClasses(std::string_view text, ClassSet& classes)
{
    for (;;) {
        const auto comma = text.find(',');
        const auto value = ParseChoice(text.substr(0, comma), kClassChoices);
        if (!value) {
            return false;
        }
        classes.Add(static_cast<CharClass>(*value));
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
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
    void ParseOne(std::string_view arg)
    {
        std::optional<std::string_view> inlineValue;
        inlineValueUsed_ = false;
        if (arg.starts_with("--")) {
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        Options& o = result_.options;
        if (arg == "-h" || arg == "--help") {
            o.action = Action::Help;
        } else if (arg == "--version") {
            o.action = Action::Version;
        } else if (arg == "--entropy") {
            o.printEntropy = true;
        } else if (arg == "-l" || arg == "--length") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    o.length = ParseDecimal<std::uint32_t>(v, kMaxLength);
                    return o.length && *o.length >= kMinLength;
                },
                std::string(Message(Problem::LengthOutOfRange)));
        } else if (arg == "-c" || arg == "--case") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    return (o.caseMode = ParseChoice(v, kCaseChoices)).has_value();
                },
                "--case には upper、lower、both のいずれかを指定してください。");
        } else if (arg == "-s" || arg == "--symbols") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    return (o.symbolMode = ParseChoice(v, kSymbolChoices)).has_value();
                },
                "--symbols には none、required、only のいずれかを指定してください。");
        } else if (arg == "-n" || arg == "--count") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    const auto count = ParseDecimal<std::uint64_t>(v, kMaxCount);
                    o.count = count.value_or(0);
                    return o.count >= 1;
                },
                "--count には1から" + std::to_string(kMaxCount) + "までの整数を指定してください。");
        } else if (arg == "--seed") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    return (o.seed = ParseDecimal<std::uint32_t>(
                                v, std::numeric_limits<std::uint32_t>::max()))
                        .has_value();
                },
                "--seed には0から4294967295までの整数を指定してください。");
        } else if (arg == "-x" || arg == "--exclude") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    o.excluded += v;
                    return IsAscii(v);
                },
                "--exclude には ASCII 文字だけを指定してください。");
        } else if (arg == "-B" || arg == "--no-ambiguous") {
            o.excluded += kAmbiguousCharacters;
        } else if (arg == "--require") {
            WithValue(
                arg, inlineValue, [&](std::string_view v) { return ParseClasses(v, o.required); },
                "--require には upper、lower、digit、symbol をコンマで区切って指定してください。");
        } else if (arg == "--settings") {
            WithValue(
                arg, inlineValue,
                [&](std::string_view v) {
                    o.settingsFile = std::string(v);
                    return !v.empty();
                },
                "--settings には設定ファイルのパスを指定してください。");
        } else {
            result_.error = "不明なオプションです: " + std::string(arg);
            return;
        }
        if (inlineValue && !inlineValueUsed_ && result_.error.empty()) {
            result_.error = "オプション " + std::string(arg) + " は値を取りません。";
        }
    }

    template <typename Apply>
    void WithValue(std::string_view arg, std::optional<std::string_view> inlineValue, Apply apply,
                   const std::string& invalid)
    {
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
            inlineValueUsed_ = true;
        } else if (next_ < args_.size()) {
            value = args_[next_++];
        } else {
            result_.error = "オプション " + std::string(arg) + " には値が必要です。";
            return;
        }
        if (!apply(value)) {
            result_.error = invalid;
        }
    }

    const std::vector<std::string_view>& args_;
    std::size_t next_ = 0;
    bool inlineValueUsed_ = false;  // whether the current "--name=value" was for an option with one
    ParseResult result_;
};

}  // namespace

ParseResult ParseArguments(const std::vector<std::string_view>& args)
{
    return Parser(args).Run();
}

}  // namespace tarvolin::cli
