// The sites' rules: the strict reader of their file, the table's matching by
// host suffix, and the built-in data against the repository's copy read by
// the tests' own reader, every site's rules parsed by the rules parser.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "generator/rules/password_rules.h"
#include "generator/sites/site_rules_reader.h"
#include "generator/sites/site_table.h"
#include "tests/unit/rules_corpus.h"

namespace tarvolin {
namespace {

using Sites = std::vector<SiteRules>;

// Renders a read's result or an expected value as one string, so a single EXPECT_EQ compares
// either alternative and prints it readably when they differ; an expected Sites vector or
// SiteRulesError converts to the variant implicitly.
std::string Show(const std::variant<Sites, SiteRulesError>& read)
{
    if (const auto* error = std::get_if<SiteRulesError>(&read)) {
        // The fault prints as its enum's integer, and offset is the byte position the reader
        // stopped at.
        return "fault " + std::to_string(static_cast<int>(error->fault)) + " at " +
               std::to_string(error->offset);
    }
    std::string out;
    for (const SiteRules& site : std::get<Sites>(read)) {
        // Each site becomes "host=rules|", so an empty list gives "" and entry order counts in the
        // comparison.
        out += site.host + "=" + site.rules + "|";
    }
    return out;
}

TEST(SiteRulesReader, ReadsTheFilesShape)
{
    // The expected lists keep the file's order, not host order. Escapes come out as raw bytes, a
    // surrogate pair as one four-byte UTF-8 sequence, and raw UTF-8 bytes pass through unchanged.
    const std::pair<const char*, Sites> cases[] = {
        {"{}", {}},
        {" \t\r\n{ } \n", {}},
        {R"({"a.example": {"password-rules": "minlength: 8;"}})", {{"a.example", "minlength: 8;"}}},
        {R"({"b.example":{"password-rules":""},"a.example":{"password-rules":"x"}})",
         {{"b.example", ""}, {"a.example", "x"}}},
        {R"({"a.example": {"password-rules": "[\"\\\/\b\f\n\r\t\u00e9\ud83d\udd11]"}})",
         {{"a.example", "[\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x94\x91]"}}},
        {"{\"a.example\": {\"password-rules\": \"[\xC2\xA7\xE2\x80\x99]\"}}",
         {{"a.example", "[\xC2\xA7\xE2\x80\x99]"}}},
    };
    for (const auto& [json, sites] : cases) {
        EXPECT_EQ(Show(ReadSiteRules(json)), Show(sites)) << json;
    }
}

TEST(SiteRulesReader, RefusesAnyOtherShapeWhereItStarts)
{
    using F = SiteRulesFault;
    // Offsets are the byte where the reader refuses. In the trailing-comma case, the brace at 38
    // is where a host key was due; bad escapes point at the backslash at 34, past the quote at 33;
    // a bad UTF-8 sequence points at its lead byte; a bad host points at its opening quote at 1.
    const std::pair<std::string, SiteRulesError> cases[] = {
        {"", {F::Syntax, 0}},
        {"[]", {F::Syntax, 0}},
        {"\xEF\xBB\xBF{}", {F::Syntax, 0}},
        {"{} x", {F::Syntax, 3}},
        {"{},", {F::Syntax, 2}},
        {R"({"a.example": {"password-rules": "x"},})", {F::Syntax, 38}},
        {R"({"a.example": {}})", {F::Syntax, 15}},
        {R"({"a.example": {"password-rules": 8}})", {F::Syntax, 33}},
        {R"({"a.example": "x"})", {F::Syntax, 14}},
        {R"({"a.example": {"password-rules": "x"})", {F::Syntax, 37}},
        {R"({"a.example": {"password-rules": "x)", {F::Syntax, 35}},
        {"{\"a.example\": {\"password-rules\": \"a\tb\"}}", {F::ControlCharacter, 35}},
        {"{\"a.example\": {\"password-rules\": \"a\xC3(\"}}", {F::NotUtf8, 35}},
        {"{\"a.example\": {\"password-rules\": \"\xED\xA0\x80\"}}", {F::NotUtf8, 34}},
        {R"({"a.example": {"password-rules": "\x"}})", {F::BadEscape, 34}},
        {R"({"a.example": {"password-rules": "\u12G4"}})", {F::BadEscape, 34}},
        {R"({"a.example": {"password-rules": "\ud83d"}})", {F::BadEscape, 34}},
        {R"({"a.example": {"password-rules": "\ud83d\u0041"}})", {F::BadEscape, 34}},
        {R"({"a.example": {"password-rules": "\udd11"}})", {F::BadEscape, 34}},
        {R"({"A.example": {"password-rules": "x"}})", {F::BadHost, 1}},
        {R"({"a.example.": {"password-rules": "x"}})", {F::BadHost, 1}},
        {R"({"": {"password-rules": "x"}})", {F::BadHost, 1}},
        {R"({"a.example": {"password-rules": "x"}, "a.example": {"password-rules": "y"}})",
         {F::HostTwice, 39}},
        {R"({"a.example": {"rules": "x"}})", {F::UnknownKey, 15}},
        {R"({"a.example": {"password-rules": "x", "password-rules": "y"}})", {F::KeyTwice, 38}},
    };
    for (const auto& [json, error] : cases) {
        EXPECT_EQ(Show(ReadSiteRules(json)), Show(error)) << json;
    }
}

TEST(SiteTable, MatchesTheLongestSuffixAtALabelBoundary)
{
    SiteTable table({{"ana.co.jp", "a"},
                     {"www.ana.co.jp", "w"},
                     {"example.com", "e"},
                     {"login.example.com", "l"}});
    const std::pair<const char*, const char*> cases[] = {
        {"ana.co.jp", "ana.co.jp"},
        {"www.ana.co.jp", "www.ana.co.jp"},
        {"x.www.ana.co.jp", "www.ana.co.jp"},
        {"sub.ana.co.jp", "ana.co.jp"},
        {"a.b.login.example.com", "login.example.com"},
        {"xlogin.example.com", "example.com"},
        {"na.co.jp", nullptr},    // a suffix of a host, not at its boundary
        {"bana.co.jp", nullptr},  // ends in a host's name, not at a dot
        {"co.jp", nullptr},
        {"jp", nullptr},
        {"", nullptr},
    };
    for (const auto& [host, expected] : cases) {
        const SiteRules* found = table.Match(host);
        // An absent match and an absent expectation both render as "(none)", which keeps the null
        // cases in the same comparison.
        EXPECT_EQ(found ? found->host : "(none)", expected ? expected : "(none)") << host;
    }
}

TEST(SiteTable, SetReplacesOrAddsAndKeepsTheHostsInOrder)
{
    // The repeated b.example keeps the later rules "3", as the expected list shows.
    SiteTable table({{"b.example", "1"}, {"a.example", "2"}, {"b.example", "3"}});
    table.Set({"a.example", "4"});
    table.Set({"c.example", "5"});
    table.Set({"0.example", "6"});
    // Sites() is sorted bytewise by host, so "0.example" comes before "a.example" whatever the
    // order of Set calls.
    const Sites expected = {
        {"0.example", "6"}, {"a.example", "4"}, {"b.example", "3"}, {"c.example", "5"}};
    EXPECT_EQ(Sites(table.Sites().begin(), table.Sites().end()), expected);
    ASSERT_NE(table.Match("www.b.example"), nullptr);
    EXPECT_EQ(table.Match("www.b.example")->rules, "3");
}

// The embedded file read by the core is the repository's copy read by the
// tests' own reader, site for site; every site's rules parse, and each host
// (and a host under it) finds its own rules.
TEST(SiteTable, BuiltinSitesAreTheRepositorysDataAndEveryOneParses)
{
    const auto& builtin = BuiltinSites();
    // On a failed read, the message gives the fault's integer value.
    ASSERT_TRUE(std::holds_alternative<SiteTable>(builtin))
        << "fault " << static_cast<int>(std::get<SiteRulesError>(builtin).fault);
    const SiteTable& table = std::get<SiteTable>(builtin);

    const std::optional<std::string> json = test::CorpusText();
    ASSERT_TRUE(json.has_value()) << test::kCorpusFile;
    const auto corpus = test::CorpusReader(*json).Read();
    ASSERT_TRUE(corpus.has_value());
    Sites expected;
    for (const auto& [host, rules] : *corpus) {
        expected.push_back({host, rules});
    }
    // The corpus is put in host order because the table's Sites() comes out sorted.
    std::sort(expected.begin(), expected.end(),
              [](const SiteRules& a, const SiteRules& b) { return a.host < b.host; });
    EXPECT_EQ(Sites(table.Sites().begin(), table.Sites().end()), expected);

    for (const SiteRules& site : table.Sites()) {
        const auto parsed = ParsePasswordRules(site.rules);
        EXPECT_TRUE(std::holds_alternative<PasswordRules>(parsed))
            << site.host << ": " << site.rules;
        // Pointer identity: Match hands back the entry held in the table itself, not a copy, and
        // an exact host must find its own entry.
        EXPECT_EQ(table.Match(site.host), &site) << site.host;
        // The match only has to end in the host, because a more specific entry under it, if one
        // exists, would win.
        EXPECT_EQ(table.Match("www." + site.host)->host.ends_with(site.host), true) << site.host;
    }
    ASSERT_NE(table.Match("www.ana.co.jp"), nullptr);
    EXPECT_EQ(table.Match("www.ana.co.jp")->host, "ana.co.jp");
}

}  // namespace
}  // namespace tarvolin
