// --site, run in-process: every real site by its host, the forms of a host or
// URL and the site each finds, what combines with a site and what is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_app.h"
#include "generator/random/random_source.h"
#include "generator/rules/password_rules.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/rules_corpus.h"
#include "tests/unit/rules_reference.h"

namespace tarvolin::cli {
namespace {

// This uses the system source, so passwords vary between runs. The tests check properties of the
// output, never exact text.
test::Outcome RunCli(const std::vector<std::string>& args)
{
    return test::RunCliWith(args, [] { return std::make_unique<SystemRandomSource>(); });
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Why a password does not meet the rules, read on their own, or "".
std::string Violation(const std::string& rulesText, const std::string& password,
                      std::string_view excluded = "", const ClassRequirements& counts = {})
{
    // std::get throws if the rules text does not parse, which fails the test that called it.
    const PasswordRules rules = std::get<PasswordRules>(ParsePasswordRules(rulesText));
    // A missing minlength counts as 1 and a missing maxlength as no limit. For example,
    // "minlength: 8" alone rejects a 7-character password but accepts any longer one.
    const std::uint32_t min = rules.minLength.value_or(1);
    const std::uint32_t max = rules.maxLength.value_or(UINT32_MAX);
    if (password.size() < min || password.size() > max) {
        return "length " + std::to_string(password.size());
    }
    // Character checks go to the by-hand reading of the rules, together with the excluded
    // characters and the per-class counts the caller adds.
    return std::string(test::ViolationByHand(test::ReadByHand(rules, excluded, counts), password));
}

// Each corpus site is run by its bare host for 30 passwords. Standard error must open with that
// host's rules text. Every password is then checked against that text, read independently of the
// program.
TEST(CliSite, EverySiteByItsHostGetsPasswordsItsRulesAccept)
{
    const std::optional<std::string> json = test::CorpusText();
    ASSERT_TRUE(json.has_value()) << "cannot read " << test::kCorpusFile;
    const auto sites = test::CorpusReader(*json).Read();
    ASSERT_TRUE(sites.has_value());
    for (const auto& [host, text] : *sites) {
        // This attaches the host and its rules to every failure inside the loop.
        SCOPED_TRACE(host + ": " + text);
        const test::Outcome o = RunCli({"--site", host, "-n", "30"});
        ASSERT_EQ(o.status, kExitOk) << o.err;
        EXPECT_TRUE(o.err.starts_with("tarvolin: rules of " + host + ": " + text + "\n")) << o.err;
        ASSERT_EQ(o.lines.size(), 30u);
        for (const std::string& password : o.lines) {
            ASSERT_EQ(Violation(text, password), "") << password;
        }
    }
}

// Each given form is reduced to a host: case is folded, a trailing dot is dropped, and scheme,
// user, port, path, query and fragment are stripped. The host is then matched by its longest
// suffix, but only at a label boundary. That is why "na.co.jp" and "co.jp" find nothing.
TEST(CliSite, HostsAndUrlsFindTheLongestSuffixTheDataNames)
{
    const struct {
        const char* given;
        const char* site;  // the site whose rules apply; empty for none
    } cases[] = {
        {"ana.co.jp", "ana.co.jp"},
        {"WWW.ANA.CO.JP.", "ana.co.jp"},
        {"https://me@www.ana.co.jp:8443/signup?x=1#top", "ana.co.jp"},
        {"user@ana.co.jp", "ana.co.jp"},
        {"https://www.apple.com/account", "apple.com"},
        {"na.co.jp", ""},  // a suffix of a site, not at a label boundary
        {"co.jp", ""},     // a public suffix above a site
        {"example.invalid", ""},
    };
    for (const auto& c : cases) {
        const test::Outcome o = RunCli({"--site", c.given});
        EXPECT_EQ(o.status, kExitOk) << c.given << ": " << o.err;
        ASSERT_EQ(o.lines.size(), 1u) << c.given;
        // An empty site marks a host that matches no data.
        if (*c.site != '\0') {
            EXPECT_TRUE(Has(o.err, std::string("tarvolin: rules of ") + c.site + ": "))
                << c.given << ": " << o.err;
        } else {
            EXPECT_TRUE(Has(o.err, "no built-in rules name the site")) << c.given << ": " << o.err;
            // The default request: 8 letters and digits.
            EXPECT_EQ(o.lines[0].size(), 8u) << c.given;
        }
    }
}

// Each malformed host gets a usage exit, no output, and its own reason. The first is well-formed
// non-ASCII UTF-8; the last holds a byte that no UTF-8 sequence uses.
TEST(CliSite, HostsThatNameNoHostAreRefusedAndSayWhy)
{
    const struct {
        const char* given;
        const char* said;
    } cases[] = {
        {"b\xC3\xBC"
         "cher.de",
         "give its ASCII form, xn--bcher-kva.de."},
        {"https://", "it names no host."},
        {"a..b", "the host has an empty label."},
        {"a_b.com", "a host holds only letters"},
        {"a.com:x", "the port is not a number."},
        {"\xFF.com", "it is not valid UTF-8."},
    };
    for (const auto& c : cases) {
        const test::Outcome o = RunCli({"--site", c.given});
        EXPECT_EQ(o.status, kExitUsage) << c.given;
        EXPECT_TRUE(o.out.empty()) << c.given;
        EXPECT_TRUE(Has(o.err, "for --site: ") && Has(o.err, c.said)) << c.given << ": " << o.err;
    }
}

// --strict-site turns an unmatched host from a note into a usage error. The order of the two
// options does not matter. Given alone, it is refused.
TEST(CliSite, StrictSiteRefusesAHostTheDataLacks)
{
    const test::Outcome unknown = RunCli({"--site", "example.invalid", "--strict-site"});
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_TRUE(Has(unknown.err, "No built-in rules name the site example.invalid."))
        << unknown.err;
    EXPECT_EQ(RunCli({"--strict-site", "--site", "www.ana.co.jp"}).status, kExitOk);
    const test::Outcome alone = RunCli({"--strict-site"});
    EXPECT_EQ(alone.status, kExitUsage);
    EXPECT_TRUE(Has(alone.err, "--strict-site is given without --site.")) << alone.err;
}

TEST(CliSite, TheSiteCombinesWithTheUsersOptions)
{
    // These are the rules expected for ana.co.jp.
    const std::string ana = "minlength: 8; maxlength: 16; required: digit; required: upper,lower;";
    // -l within the site's range, -x and -B, --require, and --rules, whose
    // properties apply with the site's.
    const test::Outcome o =
        RunCli({"--site", "ana.co.jp", "-l", "12", "-B", "-x", "abc", "--require", "digit=3",
                "--rules", "required: [!]", "-n", "50"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ClassRequirements digits{};
    digits[static_cast<std::size_t>(CharClass::Digit)] = 3;
    for (const std::string& password : o.lines) {
        EXPECT_EQ(password.size(), 12u);
        // The expected excluded set joins -x abc with the characters -B removes. The 3 required
        // digits come from --require.
        EXPECT_EQ(Violation(ana + " required: [!];", password, "abc0O1Il|", digits), "")
            << password;
    }
    // --rules tightens maxlength to 10, so -l 12 no longer fits. This shows that the user's rules
    // narrow the site's rules rather than replace them.
    EXPECT_EQ(RunCli({"--site", "ana.co.jp", "--rules", "maxlength: 10", "-l", "12"}).status,
              kExitUsage);
    // 17 is one above the site's maxlength of 16.
    const test::Outcome outside = RunCli({"--site", "ana.co.jp", "-l", "17"});
    EXPECT_EQ(outside.status, kExitUsage);
    EXPECT_TRUE(outside.out.empty());
    // At about 5.95 bits per character, 13 characters give about 77.4 bits and 14 give about 83.3.
    // So 14 is the shortest length that reaches 80.
    const test::Outcome entropy = RunCli({"--site", "ana.co.jp", "--min-entropy", "80"});
    ASSERT_EQ(entropy.status, kExitOk) << entropy.err;
    EXPECT_EQ(entropy.lines.at(0).size(), 14u);  // 62 characters, 5.95 bits each
}

TEST(CliSite, APassphraseUnderASiteOrItsRefusalSayingWhy)
{
    // Apple's rules require a digit and an upper-case letter. Digit separators and mixed word case
    // can supply both.
    const test::Outcome apple =
        RunCli({"--site", "https://www.apple.com/account", "-w", "4", "--separator", "0123456789",
                "--word-case", "mixed", "-n", "20"});
    ASSERT_EQ(apple.status, kExitOk) << apple.err;
    const std::string rules =
        "minlength: 8; maxlength: 63; required: lower; required: upper; "
        "required: digit; allowed: ascii-printable;";
    for (const std::string& phrase : apple.lines) {
        EXPECT_EQ(Violation(rules, phrase), "") << phrase;
        // Four words have three separators. Exactly three digits shows that every digit comes from
        // a separator.
        EXPECT_EQ(std::count_if(phrase.begin(), phrase.end(),
                                [](char c) { return c >= '0' && c <= '9'; }),
                  3)
            << phrase;
    }
    // With "-" as the only separator offered, the site's rules leave none, and the run is refused.
    const test::Outcome noSeparator =
        RunCli({"--site", "ana.co.jp", "-w", "3", "--separator", "-"});
    EXPECT_EQ(noSeparator.status, kExitUsage);
    EXPECT_TRUE(Has(noSeparator.err, "No separator is left")) << noSeparator.err;
    // Eight words cannot fit within ana's maxlength of 16.
    const test::Outcome tooLong = RunCli({"--site", "ana.co.jp", "-w", "8", "--separator", "1"});
    EXPECT_EQ(tooLong.status, kExitUsage);
    EXPECT_TRUE(Has(tooLong.err, "more than the rules' maxlength of 16")) << tooLong.err;
}

// -c, -s and --settings each belong to classic passwords. Each one is refused next to --site with
// a message naming both options.
TEST(CliSite, OptionsOfClassicPasswordsAreRefusedWithASite)
{
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"-c", "upper"}, {"-s", "none"}, {"--settings", "x.cfg"}}) {
        std::vector<std::string> args{"--site", "ana.co.jp"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::Outcome o = RunCli(args);
        EXPECT_EQ(o.status, kExitUsage) << extra[0];
        EXPECT_TRUE(Has(o.err, "--site and ") && Has(o.err, "cannot be given together")) << o.err;
    }
}

// Every corpus host is printed with a tab before its rules text, in sorted order, and nothing goes
// to standard error.
TEST(CliSite, ListSitesPrintsEachHostAndItsRules)
{
    const auto sites = test::CorpusReader(test::CorpusText().value()).Read().value();
    const test::Outcome o = RunCli({"--list-sites"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_TRUE(o.err.empty());
    std::vector<std::string> expected;
    for (const auto& [host, text] : sites) {
        expected.push_back(host + "\t" + text);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(o.lines, expected);
}

}  // namespace
}  // namespace tarvolin::cli
