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
// site's rules, read apart from the engine's tables; under --min-entropy one
// length, whose figure reaches the target); every passphrase reads back as
// the list's words in the case asked, one separator between two, as many as
// asked, without an excluded character and within the rules; status 2 prints
// nothing; status 1 comes only from a failing source (or a settings file
// free text names) and leaves whole, valid lines only; status 0 prints
// exactly the count asked; plain classic options are never refused. At
// lengths up to 3, every string is tried: rules are refused exactly when no
// string meets them, and --entropy prints log2 of how many do.

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>
#include <vector>

#include "cli/combined_rules.h"
#include "cli/options.h"
#include "generator/passphrase/passphrase_request.h"
#include "generator/rules/password_rules.h"
#include "generator/words/builtin_lists.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/rules_reference.h"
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
// Word counts, 65 and 0 refused. A line is read back in time linear in its
// words, so even 64 words at the largest -n stay cheap.
constexpr std::array<std::string_view, 8> kWordCounts{"1", "2", "3", "4", "7", "64", "65", "0"};
// Built-in lists only: a file's reading is the word_list target's.
constexpr std::array<std::string_view, 3> kWordLists{"eff-long", "eff-short", "ja"};
// Separators: letters that may make a list read two ways, a two-byte character,
// bytes that are not UTF-8.
constexpr std::array<std::string_view, 11> kSeparators{
    "-", "", " ", "._", "0123456789", "-0123456789", "!#$%", "\xc3\xa9", "a", "e-", "\xff"};
constexpr std::array<std::string_view, 6> kWordCases{"lower", "title", "upper",
                                                     "mixed", "Mixed", ""};
constexpr std::array<std::string_view, 7> kSeeds{"0",          "1",          "5", "16777221",
                                                 "4294967295", "4294967296", "x"};

// The arguments the input spells, and whether it asked for -B.
std::vector<std::string> Arguments(Input& input, bool& noAmbiguous)
{
    std::vector<std::string> args;
    while (!input.Empty() && args.size() < 16) {
        // Choices below 16 keep the meaning they had before the passphrase
        // and --min-entropy rows, so the older seeds still reach their cases.
        switch (input.Byte() % 22) {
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
        case 15: args.push_back("--settings="); break;  // refused: an empty path
        case 16: args.push_back("--min-entropy=" + std::string(Pick(input, kBits))); break;
        case 17: args.insert(args.end(), {"-w", std::string(Pick(input, kWordCounts))}); break;
        case 18:
            args.insert(args.end(), {"--wordlist", std::string(Pick(input, kWordLists))});
            break;
        case 19:
            args.insert(args.end(), {"--separator", std::string(Pick(input, kSeparators))});
            break;
        case 20: args.insert(args.end(), {"--separator", input.Text(8)}); break;
        default:
            args.insert(args.end(), {"--word-case", std::string(Pick(input, kWordCases))});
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

// How many characters of each class (upper, lower, digit, symbol).
std::array<std::uint32_t, 4> ClassCountsOf(std::string_view password)
{
    std::array<std::uint32_t, 4> counts{};
    for (const unsigned char c : password) {
        if (test::IsAsciiUpper(c)) {
            ++counts[0];
        } else if (test::IsAsciiLower(c)) {
            ++counts[1];
        } else if (test::IsAsciiDigit(c)) {
            ++counts[2];
        } else if (test::InAlphabetTable(c)) {
            ++counts[3];
        }
    }
    return counts;
}

// The figures --entropy printed, when it printed them.
std::optional<std::array<double, 2>> PrintedEntropy(const test::Outcome& outcome)
{
    const auto at = outcome.err.find("entropy: ");
    std::array<double, 2> bits{-1, -1};
    if (at == std::string::npos ||
        std::sscanf(outcome.err.c_str() + at, "entropy: %lf bits, min-entropy: %lf bits", &bits[0],
                    &bits[1]) != 2) {
        return std::nullopt;
    }
    return bits;
}

// With --min-entropy every password has the length chosen, and --entropy
// shows that it reaches the target.
void CheckChosenLength(const test::Outcome& outcome, const cli::Options& options)
{
    for (const std::string& password : outcome.lines) {
        Check(password.size() == outcome.lines.front().size(), "one chosen length");
    }
    if (options.printEntropy) {
        const auto bits = PrintedEntropy(outcome);
        Check(bits.has_value(), "--entropy prints its line");
        Check((*bits)[1] + 0.005 >= options.minEntropy->bits.ToDouble(), "--min-entropy reached");
    }
}

void CheckClassic(std::string_view password, const cli::Options& options)
{
    // Under --min-entropy the length is chosen, and -l refused.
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
    const auto counts = ClassCountsOf(password);
    if (symbols == SYMBOLS_REQUIRED) {
        Check(counts[3] >= 1, "a symbol under required");
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        Check(counts[i] >= options.required[i], "each required class as often as asked");
    }
}

// The length a run of the rules takes, or nothing when the rules refuse the
// one asked: -l within minlength..maxlength (at most 1024), or 20 brought
// within them.
std::optional<std::uint32_t> RulesLength(const cli::Options& options, const PasswordRules& rules)
{
    const std::uint32_t min = std::max<std::uint32_t>(rules.minLength.value_or(1), 1);
    const std::uint32_t max = std::min<std::uint32_t>(rules.maxLength.value_or(1024), 1024);
    if (min > max) {
        return std::nullopt;
    }
    if (options.length) {
        return *options.length >= min && *options.length <= max ? options.length : std::nullopt;
    }
    return std::clamp<std::uint32_t>(20, min, max);
}

// `length` is nothing under --min-entropy, which chooses one within the
// rules' range.
void CheckRules(std::string_view password, std::optional<std::uint32_t> length,
                const PasswordRules& rules, const test::RulesByHand& hand)
{
    Check(!length || password.size() == *length,
          "-l, or 20 raised to minlength and lowered to maxlength");
    Check(password.size() >= std::max<std::uint32_t>(rules.minLength.value_or(1), 1) &&
              password.size() <= std::min<std::uint32_t>(rules.maxLength.value_or(1024), 1024),
          "a length within minlength..maxlength, at most 1024");
    for (const char c : password) {
        Check((c >= '!' && c <= '~') || c == ' ', "printable ASCII or the space");
    }
    // The rules, the exclusions and --require's counts, read on their own:
    // a space only from a custom class, then a member of every class that
    // holds it.
    const std::string_view violation = test::ViolationByHand(hand, password);
    Check(violation.empty(), violation.data());
}

// The lengths whose every string the oracle tries: their count decides
// whether a refusal is right and what --entropy prints.
constexpr std::uint32_t kCountedLength = 3;

// Whether the engine's documented bounds (64 required characters in all,
// 256 combinations of what the requirements still need) may refuse a request
// that some string meets.
bool BeyondTheEngine(const test::RulesByHand& hand)
{
    std::uint64_t characters = hand.clauses.size();
    std::uint64_t combinations = std::uint64_t{1} << std::min<std::size_t>(hand.clauses.size(), 9);
    for (const std::uint32_t count : hand.counts) {
        characters += count;
        combinations *= std::min<std::uint64_t>(count, 256) + 1;
    }
    return characters > 64 || combinations > 256;
}

// A short run of the rules against every string counted by hand: refused
// exactly when none meets them (or the engine's bounds may refuse it), and
// the entropy is log2 of their number, for Shannon and min-entropy alike.
void CheckRulesCount(const test::Outcome& outcome, const cli::Options& options,
                     const test::RulesByHand& hand, std::uint32_t length)
{
    const std::uint64_t count = test::CountByHand(hand, length);
    if (count == 0) {
        Check(outcome.status == 2, "rules that no string meets are refused");
        return;
    }
    if (outcome.status == 2) {
        Check(BeyondTheEngine(hand), "rules that some string meets are not refused");
        return;
    }
    if (!options.printEntropy) {
        return;
    }
    const auto printed = PrintedEntropy(outcome);
    Check(printed.has_value(), "--entropy prints its line");
    const auto [shannon, least] = *printed;
    const double bits = std::log2(static_cast<double>(count));
    Check(std::abs(shannon - bits) <= 0.0051 && std::abs(least - bits) <= 0.0051,
          "the entropy is log2 of the number of strings the rules accept");
    Check(!std::signbit(shannon) && !std::signbit(least), "no figure below nothing, not -0.00");
}

// A run's rules read on their own, and the length they give it.
struct RulesRun {
    PasswordRules rules;
    test::RulesByHand hand;
    std::optional<std::uint32_t> length;
};

std::optional<RulesRun> ReadRulesRun(const cli::Options& options)
{
    if (options.rules.empty()) {
        return std::nullopt;
    }
    const auto read = cli::CombinedRules(options.rules);
    if (!std::holds_alternative<PasswordRules>(read)) {
        return std::nullopt;
    }
    const PasswordRules& rules = std::get<PasswordRules>(read);
    return RulesRun{rules, test::ReadByHand(rules, options.excluded, options.required),
                    RulesLength(options, rules)};
}

bool AsksForPassphrase(const cli::Options& options)
{
    return options.words || options.wordList || options.separators || options.wordCase ||
           options.listWords;
}

// A built-in list's words in the forms a case mode writes them, cased here
// by hand: only ASCII letters change.
struct ListForms {
    std::vector<std::string> forms;
    std::unordered_set<std::string_view> set;  // views of `forms`
    std::size_t longest = 0;
};

std::string Cased(std::string_view word, bool upperFirst, bool upperRest)
{
    std::string cased(word);
    for (std::size_t i = 0; i < cased.size(); ++i) {
        const auto c = static_cast<unsigned char>(cased[i]);
        const bool upper = i == 0 ? upperFirst : upperRest;
        if (upper && test::IsAsciiLower(c)) {
            cased[i] = static_cast<char>(c - 'a' + 'A');
        } else if (!upper && test::IsAsciiUpper(c)) {
            cased[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return cased;
}

// Made once for each list and mode, since the lists are thousands of words.
const ListForms& FormsOf(const std::string& name, WordCase mode)
{
    static std::map<std::pair<std::string, WordCase>, ListForms> made;
    const auto key = std::make_pair(name, mode);
    if (const auto found = made.find(key); found != made.end()) {
        return found->second;
    }
    ListForms& list = made[key];
    const WordList words = *BuiltinWordList(name);
    for (const std::string& word : words) {
        if (mode == WordCase::Lower || mode == WordCase::Mixed) {
            list.forms.push_back(Cased(word, false, false));
        }
        if (mode == WordCase::Title || mode == WordCase::Mixed) {
            list.forms.push_back(Cased(word, true, false));
        }
        if (mode == WordCase::Upper) {
            list.forms.push_back(Cased(word, true, true));
        }
    }
    for (const std::string& form : list.forms) {
        list.set.insert(form);
        list.longest = std::max(list.longest, form.size());
    }
    return list;
}

// The separators' characters, each one choice for a gap.
std::vector<std::string> Utf8Characters(std::string_view text)
{
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.emplace_back(text.substr(i, n));
        i += n;
    }
    return characters;
}

// Bit k: the line reads as k words of the list with one separator between
// two (none when the separators are empty). Every reading is tried, so that
// the oracle does not lean on the engine's own check that there is one.
using WordCounts = std::bitset<kMaxPassphraseWords + 1>;

WordCounts ReadingsOf(std::string_view line, const ListForms& list,
                      const std::vector<std::string>& separators)
{
    const std::size_t n = line.size();
    std::vector<WordCounts> wordAt(n + 1);    // a word may begin here, after k words
    std::vector<WordCounts> wordEnds(n + 1);  // k words end here
    wordAt[0].set(0);
    for (std::size_t p = 0; p <= n; ++p) {
        if (wordEnds[p].any()) {
            if (separators.empty()) {
                wordAt[p] |= wordEnds[p];
            }
            for (const std::string& s : separators) {
                if (line.substr(p).starts_with(s)) {
                    wordAt[p + s.size()] |= wordEnds[p];
                }
            }
        }
        if (wordAt[p].none()) {
            continue;
        }
        for (std::size_t len = 1; len <= list.longest && p + len <= n; ++len) {
            if (list.set.contains(line.substr(p, len))) {
                wordEnds[p + len] |= wordAt[p] << 1;
            }
        }
    }
    return wordEnds[n];
}

// Every passphrase: the list's words in the case asked, as many as asked (or
// one count for all, 1 to 64, chosen to reach the target), no excluded
// character, and under --rules the rules and --require's counts as read by
// hand; without them --require's counts over the whole line.
void CheckPassphrases(const test::Outcome& outcome, const cli::Options& options,
                      const std::optional<RulesRun>& run)
{
    const ListForms& list = FormsOf(options.wordList.value_or(std::string(kDefaultWordList)),
                                    options.wordCase.value_or(WordCase::Lower));
    const std::vector<std::string> separators = Utf8Characters(options.separators.value_or("-"));
    WordCounts everyLine;
    everyLine.set();
    for (const std::string& line : outcome.lines) {
        const WordCounts counts = ReadingsOf(line, list, separators);
        Check(counts.any(), "a passphrase is the list's words, one separator between two");
        Check(!options.words || counts.test(*options.words), "the number of words asked");
        everyLine &= counts;
        Check(line.find_first_of(options.excluded) == std::string::npos, "no excluded character");
        if (run) {
            Check(line.size() >= run->rules.minLength.value_or(0) &&
                      line.size() <= run->rules.maxLength.value_or(line.size()),
                  "a passphrase within minlength..maxlength");
            const std::string_view violation = test::ViolationByHand(run->hand, line);
            Check(violation.empty(), violation.data());
            continue;
        }
        std::array<std::uint32_t, 4> inClass{};
        for (const char c : line) {
            for (std::size_t k = 0; k < inClass.size(); ++k) {
                inClass[k] += test::InRequiredClass(k, static_cast<unsigned char>(c)) ? 1 : 0;
            }
        }
        for (std::size_t k = 0; k < inClass.size(); ++k) {
            Check(inClass[k] >= options.required[k], "each required class as often as asked");
        }
    }
    Check(everyLine.any(), "one number of words for every passphrase");
    if (options.printEntropy && !options.words) {
        const auto bits = PrintedEntropy(outcome);
        Check(bits.has_value(), "--entropy prints its line");
        const FixedBits target =
            options.minEntropy ? options.minEntropy->bits : kDefaultPassphraseBits;
        Check((*bits)[1] + 0.005 >= target.ToDouble(), "the words chosen reach the target");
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
            parsed.error.empty() && options.rules.empty() && !options.minEntropy &&
            !AsksForPassphrase(options) && options.excluded.empty() &&
            options.required == ClassRequirements{} &&
            (options.symbolMode != SYMBOLS_REQUIRED || options.length.value_or(8) >= 2);
        Check(!plain, "plain classic options are not refused");
        // Rules that nothing else refuses are refused only when no string
        // meets them.
        const bool rulesAlone = parsed.error.empty() && options.action == cli::Action::Generate &&
                                !options.caseMode && !options.symbolMode && !options.settingsFile &&
                                !options.minEntropy && !AsksForPassphrase(options);
        const std::optional<RulesRun> run = ReadRulesRun(options);
        if (rulesAlone && run && run->length && *run->length <= kCountedLength) {
            CheckRulesCount(outcome, options, run->hand, *run->length);
        }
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
    const bool passphrase = AsksForPassphrase(options);
    // Read only for passphrases: a list is thousands of words to build.
    const std::shared_ptr<const WordList> builtin =
        passphrase ? BuiltinWordList(options.wordList.value_or(std::string(kDefaultWordList)))
                   : nullptr;
    // Free text may name a list file too; the word_list target reads files.
    if (passphrase && !builtin) {
        return 0;
    }
    if (options.listWords) {
        const bool filtered = !options.excluded.empty() || !options.rules.empty() ||
                              options.wordCase.value_or(WordCase::Lower) != WordCase::Lower;
        if (!filtered) {
            Check(outcome.status == 0 && outcome.lines == *builtin, "--list-words prints the list");
            return 0;
        }
        Check(outcome.status == 0 || (outcome.status == 2 && outcome.out.empty()),
              "--list-words prints or refuses");
        // The built-in lists are lower case ASCII: each line is one of their
        // words in some case, with no excluded character.
        for (const std::string& line : outcome.lines) {
            std::string lower = line;
            for (char& c : lower) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
            Check(std::find(builtin->begin(), builtin->end(), lower) != builtin->end(),
                  "--list-words prints words of the list");
            Check(line.find_first_of(options.excluded) == std::string::npos,
                  "--list-words leaves out excluded characters");
        }
        return 0;
    }
    if (outcome.status == 1) {
        Check(fails && !options.seed, "status 1 only when the source fails");
        Check(outcome.lines.size() < options.count, "a failure stops before the count");
    } else {
        Check(outcome.lines.size() == options.count, "exactly the count asked");
    }
    Check(outcome.out.empty() || outcome.out.back() == '\n', "no partial password");

    const std::optional<RulesRun> run = ReadRulesRun(options);
    if (!options.rules.empty()) {
        Check(run.has_value(), "rules that do not parse are refused");
    }
    for (const std::string& password : outcome.lines) {
        if (noAmbiguous) {
            Check(password.find_first_of("0O1Il|") == std::string::npos, "-B: no look-alike");
        }
    }
    if (passphrase) {
        CheckPassphrases(outcome, options, run);
        return 0;
    }
    if (options.minEntropy) {
        CheckChosenLength(outcome, options);
    }
    if (run) {
        Check(run->length.has_value(), "a length outside the rules' range is refused");
        // Under --min-entropy the length chosen is counted when it is short.
        const std::optional<std::uint32_t> counted =
            !options.minEntropy      ? run->length
            : !outcome.lines.empty() ? std::optional<std::uint32_t>(outcome.lines[0].size())
                                     : std::nullopt;
        if (counted && *counted <= kCountedLength) {
            CheckRulesCount(outcome, options, run->hand, *counted);
        }
    }
    for (const std::string& password : outcome.lines) {
        if (run) {
            CheckRules(password, options.minEntropy ? std::nullopt : run->length, run->rules,
                       run->hand);
        } else {
            CheckClassic(password, options);
        }
    }
    return 0;
}
