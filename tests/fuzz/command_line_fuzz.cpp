// The whole command line (cli::Run) on argument vectors built from the input,
// with a random source scripted by the input.
//
// Input: byte 0 chooses the source (bit 0: it fails once byte 1 blocks of
// 4096 bytes have been handed out, the unit its refills come in), byte 2 is
// the length of the script of random bytes that follows; after the script
// the source continues with a fixed generator, so no script can stall a
// rejection loop. The rest is a list of arguments, each an option from a
// table with a value from its table, or free text (a length byte, then the
// bytes). Lengths and counts come from the tables only, so a run stays fast.
//
// Oracles: every printed password obeys what the options ask (length,
// alphabet, case, symbol mode, exclusions, required classes and counts, or a
// site's rules; under --min-entropy one length, whose figure reaches the
// target); status 2 prints nothing; status 1 comes only from a failing
// source (or a settings file free text names) and leaves whole, valid lines only; status 0 prints
// exactly the count asked; plain classic options are never refused.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "generator/rules/password_rules.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"

namespace {

using namespace tarvolin;

void Check(bool holds, const char* what)
{
    fuzz::Check(holds, "command_line", what);
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ == size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::span<const std::uint8_t> Bytes(std::size_t most)
    {
        const std::size_t n = std::min(most, size_ - at_);
        at_ += n;
        return {data_ + at_ - n, n};
    }
    std::string Text(std::size_t most)
    {
        std::size_t n = Byte() % (most + 1);
        n = std::min(n, size_ - at_);
        std::string text(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

template <std::size_t N>
std::string_view Pick(Input& input, const std::array<std::string_view, N>& table)
{
    return table[input.Byte() % N];
}

constexpr std::array<std::string_view, 16> kLengths{
    "1", "2", "3", "4", "6", "8", "12", "16", "20", "40", "100", "0", "65536", "007", "+8", ""};
constexpr std::array<std::string_view, 6> kCases{"upper", "lower", "both", "Both", "", "up"};
constexpr std::array<std::string_view, 5> kSymbols{"none", "required", "only", "req", ""};
constexpr std::array<std::string_view, 10> kCounts{
    "1", "2", "3", "7", "40", "600", "0", "-1", "18446744073709551616", ""};
constexpr std::array<std::string_view, 14> kRequires{"upper",
                                                     "lower",
                                                     "digit",
                                                     "symbol",
                                                     "digit=2",
                                                     "symbol=3",
                                                     "upper,lower,digit,symbol",
                                                     "digit=3,symbol=2",
                                                     "upper=0",
                                                     "digit=65536",
                                                     "lower,",
                                                     "",
                                                     "Upper",
                                                     "digit=7,upper=7,lower=7"};
constexpr std::array<std::string_view, 16> kRules{
    "minlength: 8; maxlength: 40; required: upper; required: [!#$%&*@^]; allowed: lower,digit;",
    "required: digit; max-consecutive: 1",
    "allowed: [ab]; max-consecutive: 1; minlength: 4",
    "required: [ ]; allowed: lower",
    "minlength: 30; maxlength: 10",
    "required: unicode",
    "allowed: special; required: [-]",
    "required: upper; required: upper; required: lower, digit; minlength: 4; maxlength: 4",
    "max-consecutive: 2; allowed: [a]",
    "required: [\xc3\xa9]; allowed: digit",
    "minlength: 2000",
    "requird: upper",
    "",
    "maxlength: 1",
    "allowed: ascii-printable; max-consecutive: 1; minlength: 12",
    "required: [-]]; allowed: [ ]",
};
// Targets for --min-entropy, some refused, some no length reaches.
constexpr std::array<std::string_view, 8> kBits{"1",   "20",      "64", "80.5",
                                                "500", "1000000", "0",  "-3"};
constexpr std::array<std::string_view, 7> kSeeds{"0",          "1",          "5", "16777221",
                                                 "4294967295", "4294967296", "x"};

// The arguments the input spells, and whether it asked for -B.
std::vector<std::string> Arguments(Input& input, bool& noAmbiguous)
{
    std::vector<std::string> args;
    while (!input.Empty() && args.size() < 16) {
        switch (input.Byte() % 16) {
        case 0: args.insert(args.end(), {"-l", std::string(Pick(input, kLengths))}); break;
        case 1: args.push_back("--length=" + std::string(Pick(input, kLengths))); break;
        case 2: args.insert(args.end(), {"-c", std::string(Pick(input, kCases))}); break;
        case 3: args.insert(args.end(), {"-s", std::string(Pick(input, kSymbols))}); break;
        case 4: args.insert(args.end(), {"-n", std::string(Pick(input, kCounts))}); break;
        case 5: args.insert(args.end(), {"-x", input.Text(60)}); break;
        case 6:
            args.push_back("-B");
            noAmbiguous = true;
            break;
        case 7: args.insert(args.end(), {"--require", std::string(Pick(input, kRequires))}); break;
        case 8: args.insert(args.end(), {"--require", input.Text(24)}); break;
        case 9: args.insert(args.end(), {"--rules", std::string(Pick(input, kRules))}); break;
        case 10: args.insert(args.end(), {"--rules", input.Text(80)}); break;
        case 11: args.push_back("--entropy"); break;
        case 12: args.insert(args.end(), {"--seed", std::string(Pick(input, kSeeds))}); break;
        case 13: args.push_back(input.Text(16)); break;
        case 14: args.push_back(input.Byte() % 2 ? "--help" : "--version"); break;
        default:
            if (input.Byte() % 2 == 0) {
                args.push_back("--settings=");  // refused: an empty path
            } else {
                args.push_back("--min-entropy=" + std::string(Pick(input, kBits)));
            }
            break;
        }
    }
    return args;
}

// The script, then a fixed xorshift stream; fails on the refill after
// `goodFills` blocks when that is not negative. Filled a block at a time,
// not a byte, since the fills are much of a run's cost.
class FuzzSource final : public RandomSource {
public:
    FuzzSource(std::span<const std::uint8_t> script, int goodFills)
        : script_(script), goodFills_(goodFills)
    {
    }

protected:
    bool Fill(std::span<std::uint8_t> block) override
    {
        if (goodFills_ >= 0 && fills_++ == goodFills_) {
            return false;
        }
        const std::size_t n = std::min(block.size(), script_.size());
        std::copy_n(script_.begin(), n, block.begin());
        script_ = script_.subspan(n);
        for (std::size_t i = n; i < block.size(); ++i) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 7;
            state_ ^= state_ << 17;
            block[i] = static_cast<std::uint8_t>(state_ >> 32);
        }
        return true;
    }

private:
    std::span<const std::uint8_t> script_;
    int goodFills_;
    int fills_ = 0;
    std::uint64_t state_ = 0x9E3779B97F4A7C15;
};

bool IsPasswordSymbol(unsigned char c)
{
    return c >= '!' && c <= '~' && test::IsNonAlnum(c);
}

// How many characters of each class (upper, lower, digit, symbol).
std::array<std::uint32_t, 4> ClassCountsOf(std::string_view password, bool rules)
{
    std::array<std::uint32_t, 4> counts{};
    for (const unsigned char c : password) {
        if (test::IsAsciiUpper(c)) {
            ++counts[0];
        } else if (test::IsAsciiLower(c)) {
            ++counts[1];
        } else if (test::IsAsciiDigit(c)) {
            ++counts[2];
        } else if (rules ? IsPasswordSymbol(c) : test::InAlphabetTable(c)) {
            ++counts[3];
        }
    }
    return counts;
}

bool InSet(const CharSet& set, unsigned char c)
{
    return set.Has(static_cast<char>(c));
}

// With --min-entropy every password has the length chosen, and --entropy
// shows that it reaches the target.
void CheckChosenLength(const test::Outcome& outcome, const cli::Options& options)
{
    for (const std::string& password : outcome.lines) {
        Check(password.size() == outcome.lines.front().size(), "one chosen length");
    }
    double shannon = 0;
    double min = 0;
    if (options.printEntropy &&
        std::sscanf(outcome.err.c_str(), "entropy: %lf bits, min-entropy: %lf bits", &shannon,
                    &min) == 2) {
        Check(min + 0.005 >= *options.minEntropy, "--min-entropy reached");
    }
}

void CheckClassic(std::string_view password, const cli::Options& options)
{
    Check(options.minEntropy || password.size() == options.length.value_or(8),
          "the length asked, 8 by default");
    std::int32_t symbols = options.symbolMode.value_or(SYMBOLS_NONE);
    if (!options.symbolMode && options.required[3] > 0) {
        symbols = SYMBOLS_REQUIRED;
    }
    const std::int32_t caseMode = options.caseMode.value_or(CASE_BOTH);
    for (const unsigned char c : password) {
        Check(test::InAlphabetTable(c), "a character of the 92");
        Check(options.excluded.find(static_cast<char>(c)) == std::string::npos,
              "no excluded character");
        Check(caseMode != CASE_UPPER_ONLY || !test::IsAsciiLower(c), "no lower case under upper");
        Check(caseMode != CASE_LOWER_ONLY || !test::IsAsciiUpper(c), "no upper case under lower");
        Check(symbols != SYMBOLS_NONE || !test::IsNonAlnum(c), "no symbol under none");
        Check(symbols != SYMBOLS_ONLY || test::IsNonAlnum(c), "only symbols under only");
    }
    if (symbols != SYMBOLS_ONLY && !password.empty()) {
        Check(test::IsAsciiLetter(static_cast<unsigned char>(password[0])),
              "a letter first unless -s only");
    }
    const auto counts = ClassCountsOf(password, false);
    if (symbols == SYMBOLS_REQUIRED) {
        Check(counts[3] >= 1, "a symbol under required");
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        Check(counts[i] >= options.required[i], "each required class as often as asked");
    }
}

void CheckRules(std::string_view password, const cli::Options& options, const PasswordRules& rules)
{
    std::uint32_t length = options.length.value_or(20);
    if (!options.length) {
        length = std::max(length, rules.minLength.value_or(0));
        length = std::min(length, rules.maxLength.value_or(length));
    }
    Check(options.minEntropy || password.size() == length,
          "-l, or 20 raised to minlength and lowered to maxlength");
    Check(password.size() >= rules.minLength.value_or(0) &&
              password.size() <= rules.maxLength.value_or(1024) && password.size() <= 1024,
          "a length within minlength..maxlength, at most 1024");

    CharSet allowed;
    if (rules.allowed) {
        allowed |= PasswordChars(*rules.allowed);
    }
    for (const ClassList& clause : rules.required) {
        allowed |= PasswordChars(clause);
    }
    if (!rules.allowed && rules.required.empty()) {
        allowed = CharSet::Range('!', '~');
    }
    // Only a custom class names the space; no named class brings it.
    bool spaceNamed = rules.allowed && rules.allowed->custom.Has(' ');
    for (const ClassList& clause : rules.required) {
        spaceNamed = spaceNamed || clause.custom.Has(' ');
    }
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        const auto c = static_cast<unsigned char>(password[i]);
        Check((c >= '!' && c <= '~') || c == ' ', "printable ASCII or the space");
        Check(InSet(allowed, c), "a character the rules allow");
        Check(c != ' ' || spaceNamed, "a space only from a custom class");
        Check(options.excluded.find(static_cast<char>(c)) == std::string::npos,
              "no excluded character");
        run = i > 0 && password[i] == password[i - 1] ? run + 1 : 1;
        Check(!rules.maxConsecutive || run <= *rules.maxConsecutive,
              "no run longer than max-consecutive");
    }
    for (const ClassList& clause : rules.required) {
        const CharSet chars = PasswordChars(clause);
        bool met = false;
        for (const unsigned char c : password) {
            met = met || InSet(chars, c);
        }
        Check(met, "every required clause met");
    }
    const auto counts = ClassCountsOf(password, true);
    for (std::size_t i = 0; i < counts.size(); ++i) {
        Check(counts[i] >= options.required[i], "each --require class as often as asked");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const std::uint8_t mode = input.Byte();
    const bool fails = (mode & 1) != 0;
    const int goodFills = fails ? input.Byte() % 4 : -1;
    const std::span<const std::uint8_t> script = input.Bytes(input.Byte());
    bool noAmbiguous = false;
    const std::vector<std::string> args = Arguments(input, noAmbiguous);

    const auto outcome =
        test::RunCliWith(args, [&] { return std::make_unique<FuzzSource>(script, goodFills); });
    const std::vector<std::string_view> views(args.begin(), args.end());
    const cli::ParseResult parsed = cli::ParseArguments(views);
    const cli::Options& options = parsed.options;

    Check(outcome.status >= 0 && outcome.status <= 2, "status 0, 1 or 2");
    if (outcome.status != 0) {
        Check(!outcome.err.empty(), "a failure says why");
    }
    if (outcome.status == 2) {
        Check(outcome.out.empty(), "status 2 prints nothing");
        // Plain classic options always have a password.
        const bool plain =
            parsed.error.empty() && !options.rules && !options.minEntropy &&
            options.excluded.empty() && options.required == ClassCounts{} &&
            (options.symbolMode != SYMBOLS_REQUIRED || options.length.value_or(8) >= 2);
        Check(!plain, "plain classic options are not refused");
        return 0;
    }
    Check(parsed.error.empty(), "an argument the parser refuses gives status 2");
    if (options.action != cli::Action::Generate) {
        Check(outcome.status == 0 && !outcome.out.empty(), "--help and --version print");
        return 0;
    }
    // Free text may name a settings file, whose reading can fail and whose
    // settings this target does not know; its own target checks the reader.
    if (options.settingsFile) {
        return 0;
    }
    if (outcome.status == 1) {
        Check(fails && !options.seed, "status 1 only when the source fails");
        Check(outcome.lines.size() < options.count, "a failure stops before the count");
    } else {
        Check(outcome.lines.size() == options.count, "exactly the count asked");
    }
    Check(outcome.out.empty() || outcome.out.back() == '\n', "no partial password");

    std::optional<PasswordRules> rules;
    if (options.rules) {
        auto read = ParsePasswordRules(*options.rules);
        Check(std::holds_alternative<PasswordRules>(read), "rules that do not parse are refused");
        rules = std::get<PasswordRules>(std::move(read));
    }
    if (options.minEntropy) {
        CheckChosenLength(outcome, options);
    }
    for (const std::string& password : outcome.lines) {
        if (noAmbiguous) {
            Check(password.find_first_of("0O1Il|") == std::string::npos, "-B: no look-alike");
        }
        if (rules) {
            CheckRules(password, options, *rules);
        } else {
            CheckClassic(password, options);
        }
    }
    return 0;
}
