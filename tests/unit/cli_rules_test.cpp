// --rules and --require counts, run in-process: the passwords against a
// validator that reads the rules on its own, the figures against an
// independent count, the refusals, and every real site's rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_app.h"
#include "cli/language.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"
#include "generator/random/random_source.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/rules_corpus.h"
#include "tests/unit/rules_reference.h"
#include "tests/unit/string_reference.h"

namespace tarvolin::cli {
namespace {

// Every run here draws from the real system source; nothing counts refills.
test::Outcome RunCli(const std::vector<std::string>& args)
{
    return test::RunCliWith(args, [] { return std::make_unique<SystemRandomSource>(); });
}

// Whether a password meets the rules, read on their own.
std::string Violation(const PasswordRules& rules, const std::string& password, std::uint32_t length)
{
    // The length is checked first and reported as the actual size; otherwise the by-hand reader
    // judges the password, and an empty string means it is accepted.
    if (password.size() != length) {
        return "length " + std::to_string(password.size());
    }
    return std::string(test::ViolationByHand(test::ReadByHand(rules), password));
}

// log2 of the number of strings the rules accept at a length, by inclusion
// and exclusion over the required clauses: the strings with no run over the
// limit that avoid the clauses of each subset, signed by its size.
double Log2Count(const PasswordRules& rules, std::uint32_t length)
{
    // alphabet is what the rules allow as read by hand, and clauses is indexed alongside
    // rules.required.
    const test::RulesByHand hand = test::ReadByHand(rules);
    const std::string& allowed = hand.alphabet;
    // A limit of 0 stands for no max-consecutive property, and then a run may be of any length.
    const std::uint32_t limit = rules.maxConsecutive.value_or(0);
    // runLimited(k) counts the strings of the full length over k characters with no run longer
    // than the limit. For k = 2 and limit 2 at length 3: start [2,0]; one step gives [2,2]; the
    // next gives [4,2], total 6, which is all 8 strings but aaa and bbb.
    const auto runLimited = [&](std::size_t k) -> long double {
        // With no characters there is no string of any positive length.
        if (k == 0) {
            return 0;
        }
        // ending[r]: strings whose last run has length r + 1.
        std::vector<long double> ending(limit > 0 ? limit : 1, 0);
        // At length 1 each of the k characters is a run of one.
        ending[0] = k;
        for (std::uint32_t n = 1; n < length; ++n) {
            long double all = 0;
            for (const long double e : ending) {
                all += e;
            }
            // Shifting up extends each string's last run by repeating its character; the top
            // entry, already at the limit, is overwritten, so those strings cannot repeat once
            // more.
            for (std::size_t r = ending.size(); r-- > 1;) {
                ending[r] = ending[r - 1];
            }
            // A new run starts when the next character differs from the last, k - 1 choices;
            // without a limit the single entry just multiplies by k, giving k to the power of the
            // length.
            ending[0] = all * (limit > 0 ? static_cast<long double>(k - 1) : k);
            if (limit == 0) {
                continue;
            }
        }
        long double total = 0;
        for (const long double e : ending) {
            total += e;
        }
        return total;
    };
    const std::size_t clauses = rules.required.size();
    long double count = 0;
    // One pass per subset of required clauses, 2 to the power of their number, so fewer than 64
    // clauses fit and ten clauses already mean 1,024 passes.
    for (std::uint64_t subset = 0; subset < (std::uint64_t{1} << clauses); ++subset) {
        CharSet avoided;
        int size = 0;
        // The chosen clauses are merged into one set whose characters the counted strings avoid.
        for (std::size_t j = 0; j < clauses; ++j) {
            if (subset >> j & 1) {
                avoided.Add(hand.clauses[j]);
                ++size;
            }
        }
        // k is how many allowed characters stay outside the avoided set.
        std::size_t k = 0;
        for (const char c : allowed) {
            k += avoided.Has(c) ? 0 : 1;
        }
        // Even subsets add and odd ones subtract, leaving the strings that meet every clause. With
        // clauses [a] and [b] over {a, b, c} at length 2 and no limit: 9 - 4 - 4 + 1 = 2, namely
        // ab and ba.
        count += (size % 2 == 0 ? 1 : -1) * runLimited(k);
    }
    // A single possible string gives log2 of 1, that is 0.
    return static_cast<double>(std::log2(count));
}

// The --entropy line's first figure, -1 when there is none. Neither figure
// has a sign: a figure of nothing is 0.00.
double EntropyOf(const std::string& err)
{
    // The first "entropy: " found is the Shannon figure, since the min-entropy one follows it in
    // the same line.
    const auto at = err.find("entropy: ");
    double shannon = -1, least = -1;
    if (at == std::string::npos ||
        std::sscanf(err.c_str() + at, "entropy: %lf bits, min-entropy: %lf bits", &shannon,
                    &least) != 2) {
        // A missing line, or one that does not parse into both figures, gives -1, more than the
        // tolerance away from any count's log2.
        return -1;
    }
    // signbit also catches -0.00, which a comparison with zero would let through.
    EXPECT_FALSE(std::signbit(shannon) || std::signbit(least)) << err;
    return shannon;
}

// One --rules text, extra options, and the length every password must have.
struct RulesCase {
    std::string rules;
    std::vector<std::string> extra;  // more options
    std::uint32_t length;            // of each password
};

// Each text is parsed by the library itself, so std::get throws if a case no longer parses. The
// expected lengths are the default of 20 pulled into the rules' own range: 16 under maxlength 16,
// 30 under minlength 30, 25 for 25 to 64, 6 under maxlength 6.
TEST(CliRules, PasswordsMeetTheRulesAndTheEntropyCountsThem)
{
    const RulesCase cases[] = {
        {"minlength: 8; maxlength: 16; required: upper; required: [!#$%&*@^]; allowed: "
         "lower,digit;",
         {},
         16},
        {"minlength: 30; required: [a]; required: [b]; max-consecutive: 1", {}, 30},
        {"allowed: [ab]; max-consecutive: 2; minlength: 40", {}, 40},
        {"required: upper, lower; required: digit; max-consecutive: 3", {"-l", "1024"}, 1024},
        {"allowed: special", {"-l", "12"}, 12},
        {"allowed: [- ]", {"-l", "12"}, 12},
        {"minlength: 25; maxlength: 64", {}, 25},
        {"maxlength: 6; required: [abc]; required: [cde]", {}, 6},
        // One string only: no entropy at all.
        {"required: [0]; required: digit, upper", {"-l", "1"}, 1},
        // Ten single characters: 1,024 combinations of what is still needed.
        {"allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
         "required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; "
         "required: [j]; max-consecutive: 2",
         {"-l", "12"},
         12},
    };
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.rules);
        const PasswordRules rules = std::get<PasswordRules>(ParsePasswordRules(c.rules));
        std::vector<std::string> args{"--rules", c.rules, "-n", "200", "--entropy"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const test::Outcome o = RunCli(args);
        ASSERT_EQ(o.status, kExitOk) << o.err;
        ASSERT_EQ(o.lines.size(), 200u);
        for (const std::string& password : o.lines) {
            ASSERT_EQ(Violation(rules, password, c.length), "") << password;
        }
        // A tolerance of 0.006 covers the rounding of the printed two-decimal figure.
        EXPECT_NEAR(EntropyOf(o.err), Log2Count(rules, c.length), 0.006) << o.err;
    }
}

// Each case draws 50 passwords of 64 characters, enough that a space in the alphabet would almost
// surely appear, so its absence means something.
TEST(CliRules, TheSpaceComesOnlyFromACustomClass)
{
    for (const auto& [rules, spaces] :
         {std::pair{"allowed: special", false}, std::pair{"allowed: ascii-printable", false},
          std::pair{"allowed: unicode", false}, std::pair{"allowed: [ a]", true}}) {
        const test::Outcome o = RunCli({"--rules", rules, "-l", "64", "-n", "50"});
        ASSERT_EQ(o.status, kExitOk) << rules << ": " << o.err;
        EXPECT_EQ(o.out.find(' ') != std::string::npos, spaces) << rules;
    }
}

// An empty string means the option is not passed; counts must agree with require by hand, and the
// cases show upper as its first field and symbol as its fourth.
struct SpaceCase {
    std::string rules;
    std::string excluded;        // -x
    std::string require;         // --require
    ClassRequirements counts{};  // what --require asks
};

// A space that a custom class brings in is a member of special,
// ascii-printable and unicode wherever they stand: the refusals, the
// entropy, the passwords and the request drawn from all follow what a
// brute-force count of the rules' own reading gives.
TEST(CliRules, ASpaceFromACustomClassMeetsSpecialPrintableAndUnicode)
{
    const SpaceCase cases[] = {
        {"required: special; required: [ ]", "", "", {}},
        {"required: special; allowed: [ ]", "", "", {}},
        {"required: unicode; required: [- ]", "", "", {}},
        {"required: ascii-printable; required: [ ]", "", "", {}},
        {"allowed: [ ]; required: unicode", "", "", {}},
        {"allowed: ascii-printable, [ ]; max-consecutive: 1", "!", "", {}},
        {"required: [ ab]; required: special; max-consecutive: 1", "", "", {}},
        {"required: special; required: digit; allowed: [ 0]", "", "", {}},
        {"required: upper, special; required: [ ]; allowed: lower", "", "", {}},
        {"required: [ ]; required: unicode; required: special, digit; max-consecutive: 2",
         "",
         "",
         {}},
        // Without a custom class that names it, no space at all.
        {"required: special", "", "", {}},
        {"required: unicode; allowed: [-]", "", "", {}},
        // -x takes the space away again.
        {"required: special; required: [ ]", " ", "", {}},
        {"required: special; required: [ a]", " ", "", {}},
        // --require symbol stays the 32 symbols, and upper is not allowed here.
        {"required: [ ]; allowed: special", "", "symbol", {0, 0, 0, 1}},
        {"required: special, [ ]", "", "upper", {1, 0, 0, 0}},
    };
    // Each case is checked at lengths 1 to 3 against a brute-force count of the rules as read by
    // hand with the same exclusion and counts.
    for (const SpaceCase& c : cases) {
        const PasswordRules rules = std::get<PasswordRules>(ParsePasswordRules(c.rules));
        const test::RulesByHand hand = test::ReadByHand(rules, c.excluded, c.counts);
        for (std::uint32_t length = 1; length <= 3; ++length) {
            SCOPED_TRACE(c.rules + " -x '" + c.excluded + "' --require '" + c.require + "' -l " +
                         std::to_string(length));
            // The number of strings the hand reading accepts at this length: 0 must be a refusal,
            // anything else an exact entropy.
            const std::uint64_t count = test::CountByHand(hand, length);
            std::vector<std::string> args{"--rules", c.rules, "-l",       std::to_string(length),
                                          "-n",      "40",    "--entropy"};
            if (!c.excluded.empty()) {
                args.insert(args.end(), {"-x", c.excluded});
            }
            if (!c.require.empty()) {
                args.insert(args.end(), {"--require", c.require});
            }
            const test::Outcome o = RunCli(args);
            // No string at all: the run must refuse with the usage status and print nothing.
            if (count == 0) {
                EXPECT_EQ(o.status, kExitUsage) << o.err;
                EXPECT_EQ(o.out, "");
            } else {
                ASSERT_EQ(o.status, kExitOk) << o.err;
                // 0.0051 allows just the half-hundredth lost to printing two decimals.
                EXPECT_NEAR(EntropyOf(o.err), std::log2(static_cast<double>(count)), 0.0051)
                    << o.err;
                ASSERT_EQ(o.lines.size(), 40u);
                for (const std::string& password : o.lines) {
                    ASSERT_EQ(password.size(), length) << password;
                    EXPECT_EQ(test::ViolationByHand(hand, password), "") << "'" << password << "'";
                }
            }
            if (length > 2) {
                continue;  // the request's law, enumerated, is small enough up to here
            }
            // The request the passwords are drawn from holds each such string
            // once and nothing else.
            std::map<std::string, std::uint64_t> expected;
            // Each accepted string gets weight 1, so a request holding a string twice, weighting
            // strings unevenly or holding a rejected string would differ.
            test::ForEachByHand(hand, length,
                                [&](std::string_view s) { expected[std::string(s)] = 1; });
            // Built directly from the same rules, length, exclusion and counts, without the
            // command line in between.
            const auto request =
                RulesRequest(rules, RulesOptions{length, CharSet(c.excluded), c.counts});
            if (const auto* r = std::get_if<StringRequest>(&request)) {
                EXPECT_EQ(test::EnumerateRequest(*r).weight, expected);
            } else {
                // Anything other than a string request is only acceptable when nothing meets the
                // rules.
                EXPECT_EQ(count, 0u);
            }
        }
    }
}

// A --rules text with -B, -x and counted --require at length 9: the checks expect only digits and
// lower case, at least 4 and 3 of them, with the look-alikes 0, 1, l, O and the excluded x, y, z
// absent.
TEST(CliRules, ExclusionsAndRequiredCountsCombine)
{
    const test::Outcome o = RunCli({"--rules", "required: digit; allowed: lower", "-B", "-x", "xyz",
                                    "--require", "digit=4,lower=3", "-l", "9", "-n", "200"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    for (const std::string& p : o.lines) {
        ASSERT_EQ(p.size(), 9u);
        EXPECT_EQ(p.find_first_of("01lxyzO"), std::string::npos) << p;
        int digits = 0, lower = 0;
        for (const char c : p) {
            digits += c >= '0' && c <= '9';
            lower += c >= 'a' && c <= 'z';
        }
        EXPECT_GE(digits, 4) << p;
        EXPECT_GE(lower, 3) << p;
        // Digits and lower case together fill all 9 places, so nothing outside the two classes
        // appears.
        EXPECT_EQ(digits + lower, 9) << p;
    }
}

// Two runs with the same seed must print the same 5 passwords under rules with a run limit.
TEST(CliRules, SeededRulesRepeat)
{
    const std::vector<std::string> args{
        "--rules", "required: digit; max-consecutive: 1", "--seed", "7", "-n", "5"};
    const test::Outcome a = RunCli(args), b = RunCli(args);
    ASSERT_EQ(a.status, kExitOk);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.lines.size(), 5u);
}

// Each --rules adds its properties, as a property repeated in one text
// does: the tightest limit of each kind, every required clause, every
// allowed class.
TEST(CliRules, RepeatedRulesCombineAsOneTextWouldSayThem)
{
    // Several --rules texts and the single text that states them all.
    struct Combined {
        std::vector<std::string> texts;
        std::string asOne;
    };
    // An empty --rules text adds nothing; each one-text form repeats a property as many times as
    // the separate texts give it.
    const Combined cases[] = {
        {{"minlength: 30", "allowed: digit"}, "minlength: 30; allowed: digit"},
        {{"maxlength: 12; allowed: lower", "maxlength: 10; allowed: upper"},
         "maxlength: 12; maxlength: 10; allowed: lower, upper"},
        {{"required: digit;", "", "required: [!]; max-consecutive: 2"},
         "required: digit; required: [!]; max-consecutive: 2"},
        {{"minlength: 8; allowed: [ab’]", "minlength: 9; allowed: [c’]"},
         "minlength: 8; minlength: 9; allowed: [ab’], [c’]"},
    };
    for (const Combined& c : cases) {
        std::vector<std::string> repeated{"--seed", "7", "-n", "20", "--entropy"};
        for (const std::string& text : c.texts) {
            repeated.insert(repeated.end(), {"--rules", text});
        }
        const test::Outcome many = RunCli(repeated);
        // Both stdout and stderr must match, so the entropy line and any notes about ignored
        // characters agree too.
        const test::Outcome one =
            RunCli({"--seed", "7", "-n", "20", "--entropy", "--rules", c.asOne});
        ASSERT_EQ(one.status, kExitOk) << one.err;
        EXPECT_EQ(many.status, kExitOk) << c.asOne;
        EXPECT_EQ(many.out, one.out) << c.asOne;
        EXPECT_EQ(many.err, one.err) << c.asOne;
    }
    // Without -l the length rises from the default to minlength 30, and without -n one password is
    // printed.
    const test::Outcome thirty = RunCli({"--rules", "minlength: 30", "--rules", "allowed: digit"});
    ASSERT_EQ(thirty.lines.size(), 1u);
    EXPECT_EQ(thirty.lines[0].size(), 30u);
    EXPECT_EQ(thirty.lines[0].find_first_not_of("0123456789"), std::string::npos);
}

TEST(CliRules, NonAsciiInACustomClassIsNamedAndIgnored)
{
    // A clause of ignored characters alone asks for nothing.
    const test::Outcome o = RunCli({"--rules", "required: [a’£]; required: [\x1b]", "-l", "4"});
    EXPECT_EQ(o.status, kExitOk);
    // Written as they are where the output is UTF-8, otherwise by their codes.
    const bool utf8 = OutputIsUtf8();
    EXPECT_NE(o.err.find(utf8 ? "’ £ \\e" : "U+2019 U+00A3 \\e"), std::string::npos) << o.err;
    const test::Outcome ok = RunCli({"--rules", "allowed: [ab’]", "-l", "4"});
    ASSERT_EQ(ok.status, kExitOk) << ok.err;
    EXPECT_NE(ok.err.find(utf8 ? "’" : "U+2019"), std::string::npos) << ok.err;
    // Only a and b can appear once the ’ is ignored.
    EXPECT_EQ(ok.lines.at(0).find_first_not_of("ab"), std::string::npos) << ok.out;
}

// The same shape as in the policy tests; each file keeps its own copy in its anonymous namespace.
struct Refused {
    std::vector<std::string> args;
    const char* message;
};

// Parse errors give the character position in the --rules text, and conflicts name the clause,
// option or length involved. With minlength 2 and no -l the length is 20, which a single allowed
// character under max-consecutive 1 cannot fill. The settings file named in the last case is never
// created by the test.
TEST(CliRules, RefusalsNameTheConflictAndPrintNothing)
{
    const Refused refused[] = {
        {{"--rules", "minlength 8"}, "--rules, character 10: expected \":\" after minlength."},
        {{"--rules", "minlength: 8; colour: red"},
         "--rules, character 15: \"colour\" is not a property of the rules."},
        {{"--rules", "required: upper,"},
         "--rules, character 17: expected a character class after \",\"."},
        {{"--rules", "required: [abc"}, "expected \"]\" to close the character class."},
        {{"--rules", "allowed: [a-z]"}, "\"-\" can only come first in a character class."},
        {{"--rules", "minlength: eight"}, "the value of minlength must be a whole decimal number."},
        {{"--rules", "required: uppercase"}, "\"uppercase\" is not a character class."},
        {{"--rules", "minlength: 20; maxlength: 10"},
         "The rules' minlength (20) is above their maxlength (10)."},
        {{"--rules", "minlength: 2000"}, "the longest password that can be made, 1024 characters."},
        {{"--rules", "minlength: 8; maxlength: 16", "-l", "20"},
         "Under these rules the length must be a whole number from 8 to 16."},
        {{"--rules", "required: [a]; required: digit", "-x", "a"},
         "No character is left for required clause 1 of the rules"},
        {{"--rules", "required: [ ]", "-x", " "},
         "No character is left for required clause 1 of the rules"},
        {{"--rules", "allowed: lower", "--require", "digit"},
         "--require asks for digits, which the rules do not allow."},
        {{"--rules", "allowed: lower, [1]", "--require", "digit", "-x", "1"},
         "--require asks for digits, but all that the rules allow are excluded."},
        {{"--rules", "allowed: [ab]", "-x", "ab"}, "Every character the rules allow is excluded."},
        {{"--rules", "allowed: [a]; max-consecutive: 1; minlength: 2"},
         "No password of 20 characters meets the rules."},
        {{"--rules", "required: [a]; required: [b]; required: [c]; maxlength: 2"},
         "No password of 2 characters meets the rules."},
        {{"--rules", "allowed: lower", "-l", "100", "--require", "lower=65"},
         "The requirements ask for more than 64 characters in all"},
        // Past the model's combinations of needs, but a conflict first.
        {{"--rules",
          "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: "
          "[f]; required: [g]; required: [h]; required: [i]; required: [j]; required: [k]; "
          "required: [l]",
          "-l", "4"},
         "No password of 4 characters meets the rules."},
        {{"--rules", "allowed: lower", "-c", "upper"},
         "--rules and --case cannot be given together"},
        {{"--rules", "allowed: lower", "-s", "none"},
         "--rules and --symbols cannot be given together"},
        {{"--rules", "allowed: lower", "--settings", "Tarvolin.CFG"},
         "--rules and --settings cannot be given together"},
    };
    // Every refusal exits with the usage status and leaves stdout empty; each message is matched
    // as a substring.
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const test::Outcome o = RunCli(refused[i].args);
        EXPECT_EQ(o.status, kExitUsage) << "case " << i;
        EXPECT_EQ(o.out, "") << "case " << i;
        EXPECT_NE(o.err.find(refused[i].message), std::string::npos)
            << "case " << i << ": " << o.err;
    }
}

// The classic options with counted requirements: 3 digits and 2 symbols at length 7, with a letter
// first. At length 5 the message asks for 6, one more than the 5 required characters, leaving room
// for that letter.
TEST(CliRules, RequiredCountsOfTheClassicOptions)
{
    const test::Outcome o =
        RunCli({"-l", "7", "-s", "required", "--require", "digit=3,symbol=2", "-n", "300"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    for (const std::string& p : o.lines) {
        int digits = 0, symbols = 0;
        for (const char c : p) {
            digits += c >= '0' && c <= '9';
            // Anything that is not alphanumeric counts as a symbol.
            symbols += !std::isalnum(static_cast<unsigned char>(c));
        }
        EXPECT_GE(digits, 3) << p;
        EXPECT_GE(symbols, 2) << p;
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(p[0]))) << p;
    }
    const test::Outcome short_ = RunCli({"-l", "5", "--require", "digit=3,symbol=2"});
    EXPECT_EQ(short_.status, kExitUsage);
    EXPECT_NE(short_.err.find("To require 3 digits and 2 symbols, make the length at least 6."),
              std::string::npos)
        << short_.err;
    // A zero count, a non-number, an empty count, an oversized count and a missing class name are
    // all usage errors.
    for (const char* bad : {"digit=0", "digit=x", "digit=", "digit=70000", "=2"}) {
        EXPECT_EQ(RunCli({"--require", bad}).status, kExitUsage) << bad;
    }
}

// Every real site's rules, at the default length and at maxlength (or the
// longest length), give passwords the rules accept and the exact entropy.
TEST(CliRulesCorpus, EverySiteGetsPasswordsItAccepts)
{
    // The corpus must be readable and parse, or the test stops before its first site.
    const std::optional<std::string> json = test::CorpusText();
    ASSERT_TRUE(json.has_value()) << "cannot read " << test::kCorpusFile;
    const auto sites = test::CorpusReader(*json).Read();
    ASSERT_TRUE(sites.has_value());
    for (const auto& [site, text] : *sites) {
        SCOPED_TRACE(site + ": " + text);
        const PasswordRules rules = std::get<PasswordRules>(ParsePasswordRules(text));
        // A minlength below 1 is raised to 1 and maxlength is capped at 1,024; byDefault is 20
        // pulled into that range, so minlength 8 with maxlength 16 gives 16, and minlength 25 with
        // no maxlength gives 25 and a second length of 1,024.
        const std::uint32_t min = std::max<std::uint32_t>(rules.minLength.value_or(1), 1);
        const std::uint32_t max = std::min<std::uint32_t>(rules.maxLength.value_or(1024), 1024);
        const std::uint32_t byDefault = std::clamp<std::uint32_t>(20, min, max);
        // 200 passwords at the default length, and 20 at the longest, where each password can run
        // to 1,024 characters.
        for (const auto& [length, count] : {std::pair{byDefault, 200}, std::pair{max, 20}}) {
            const test::Outcome o = RunCli({"--rules", text, "-l", std::to_string(length), "-n",
                                            std::to_string(count), "--entropy"});
            ASSERT_EQ(o.status, kExitOk) << o.err;
            ASSERT_EQ(o.lines.size(), static_cast<std::size_t>(count));
            for (const std::string& password : o.lines) {
                ASSERT_EQ(Violation(rules, password, length), "") << password;
            }
            EXPECT_NEAR(EntropyOf(o.err), Log2Count(rules, length), 0.006) << length;
        }
        // Without -l the default length is the one chosen above.
        const test::Outcome plain = RunCli({"--rules", text});
        ASSERT_EQ(plain.status, kExitOk) << plain.err;
        EXPECT_EQ(plain.lines.at(0).size(), byDefault);
    }
}

}  // namespace
}  // namespace tarvolin::cli
