// The password-rules language: texts and their readings, texts and where
// they are refused, the canonical spelling, the characters a class list
// brings, and the corpus of real sites' rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generator/rules/password_rules.h"
#include "tests/unit/rules_corpus.h"

namespace tarvolin {
namespace {

constexpr std::uint32_t kMaxU32 = std::numeric_limits<std::uint32_t>::max();

// Builds a ClassList by passing each named class to Add and then setting the custom set from the
// given characters, so a case can spell `Classes({RC::Digit}, "-_")` or, with no arguments, the
// empty list.
ClassList Classes(std::initializer_list<RuleClass> named, std::string_view custom = "")
{
    ClassList list;
    for (const RuleClass c : named) {
        list.Add(c);
    }
    list.custom = CharSet(custom);
    return list;
}

// Prints `named` as its integer value and the custom set through Chars(); used only in failure
// messages.
std::string Show(const ClassList& list)
{
    return "{named " + std::to_string(list.named) + ", custom '" + list.custom.Chars() + "'}";
}

// An absent limit prints as `-`, so a missing limit and 0 read differently in a message.
std::string Show(const std::optional<std::uint32_t>& n)
{
    return n ? std::to_string(*n) : "-";
}

// Lists every field of the reading (required lists, allowed, the three limits and the ignored
// sequences), so a mismatch shows which field differs.
std::string Show(const PasswordRules& r)
{
    std::string s = "required [";
    for (const ClassList& c : r.required) {
        s += Show(c) + " ";
    }
    s += "] allowed " + (r.allowed ? Show(*r.allowed) : "-");
    s += " min " + Show(r.minLength) + " max " + Show(r.maxLength) + " consecutive " +
         Show(r.maxConsecutive) + " ignored [";
    for (const std::string& i : r.ignored) {
        s += "'" + i + "' ";
    }
    return s + "]";
}

// `expected` is printed as the enumerator's integer, and `offset` counts bytes of the text.
std::string Show(const RulesError& e)
{
    return "expected " + std::to_string(static_cast<int>(e.expected)) + " at " +
           std::to_string(e.offset) + " name '" + e.name + "'";
}

// Shows either side of a parse result; anything that is not PasswordRules is taken to be a
// RulesError.
template <typename Result>
std::string Show(const Result& parsed)
{
    if (const auto* rules = std::get_if<PasswordRules>(&parsed)) {
        return Show(*rules);
    }
    return Show(std::get<RulesError>(parsed));
}

// Positional defaults let a case name only the leading fields it needs; the order is required,
// allowed, min, max, consecutive, ignored, e.g. `Rules({}, {}, 9, 30)` is minlength 9, maxlength
// 30.
PasswordRules Rules(std::vector<ClassList> required, std::optional<ClassList> allowed = {},
                    std::optional<std::uint32_t> minLength = {},
                    std::optional<std::uint32_t> maxLength = {},
                    std::optional<std::uint32_t> maxConsecutive = {},
                    std::vector<std::string> ignored = {})
{
    // The braces fill PasswordRules' members in declaration order, so this must match that order.
    return {std::move(required), std::move(allowed), minLength,
            maxLength,           maxConsecutive,     std::move(ignored)};
}

// A text and the reading it must parse to.
struct ReadingCase {
    std::string text;
    PasswordRules reading;
};

using RC = RuleClass;

// Every form the real sites' rules use, and the edges of the language.
const std::vector<ReadingCase>& ReadingCases()
{
    // Built once and shared by the reading test and the canonical round trip, so a case added here
    // is checked both ways.
    static const std::vector<ReadingCase> cases = {
        // Nothing at all reads as no rules, as the reference reads it.
        {"", {}},
        {" \t\r\n\f ", {}},
        {"minlength: 9; maxlength: 30;", Rules({}, {}, 9, 30)},
        {"minlength: 9; maxlength: 30", Rules({}, {}, 9, 30)},
        {"minlength:9;maxlength:30;", Rules({}, {}, 9, 30)},
        {"  minlength:   9  ;\t maxlength:\n30 ;  ", Rules({}, {}, 9, 30)},
        {"required: upper, lower; required: digit; required: special;",
         Rules({Classes({RC::Upper, RC::Lower}), Classes({RC::Digit}), Classes({RC::Special})})},
        {"required: lower,upper", Rules({Classes({RC::Upper, RC::Lower})})},
        // Class names in any case; property names are exact (see the errors).
        {"required: UPPER; allowed: Digit, Ascii-Printable",
         Rules({Classes({RC::Upper})}, Classes({RC::Digit, RC::AsciiPrintable}))},
        {"allowed: unicode;", Rules({}, Classes({RC::Unicode}))},
        // Every allowed adds to one set; required clauses stay apart.
        {"allowed: lower; required: digit; allowed: [?!], upper; allowed: [!~];",
         Rules({Classes({RC::Digit})}, Classes({RC::Upper, RC::Lower}, "!?~"))},
        {"max-consecutive: 3; minlength: 6; maxlength: 6; allowed: digit;",
         Rules({}, Classes({RC::Digit}), 6, 6, 3)},
        // The tightest of each limit.
        {"minlength: 6; minlength: 10; minlength: 8; maxlength: 30; maxlength: 20; maxlength: 25; "
         "max-consecutive: 4; max-consecutive: 2; max-consecutive: 3",
         Rules({}, {}, 10, 20, 2)},
        // Empty values and 0 are dropped.
        {"required: ; allowed:; minlength: ;maxlength:", {}},
        {"minlength: 0; maxlength: 000; max-consecutive: 0; required: []; allowed: []", {}},
        {"minlength: 0; minlength: 7; maxlength: 0; maxlength: 12", Rules({}, {}, 7, 12)},
        {"minlength: 0012", Rules({}, {}, 12)},
        // Past 32 bits a number saturates.
        {"maxlength: 4294967295", Rules({}, {}, {}, kMaxU32)},
        {"maxlength: 4294967296; minlength: 99999999999999999999999999999",
         Rules({}, {}, kMaxU32, kMaxU32)},
        // Custom classes: `-` first, `]` last as `]]`, `[` anywhere, the
        // property and list separators as members, the space.
        {"required: [-_.]", Rules({Classes({}, "-_.")})},
        {"required: [-]", Rules({Classes({}, "-")})},
        {"required: []]", Rules({Classes({}, "]")})},
        {"required: [-]]", Rules({Classes({}, "-]")})},
        {"required: [-[#]]", Rules({Classes({}, "-[#]")})},
        {"required: [[]", Rules({Classes({}, "[")})},
        {"allowed: [ ,;:\"'\\`]", Rules({}, Classes({}, " ,;:\"'\\`"))},
        {"required: [], digit; required: [*], [&]",
         Rules({Classes({RC::Digit}), Classes({}, "*&")})},
        {"allowed: lower, [-a.]", Rules({}, Classes({RC::Lower}, "-a."))},
        // Outside printable ASCII: left out, each kept once in order, a byte
        // that is not UTF-8 by itself; a class of nothing else is empty.
        {"allowed: [a\xE2\x80\x99"
         "b\xC2\xA3\xE2\x80\x99]",
         Rules({}, Classes({}, "ab"), {}, {}, {}, {"\xE2\x80\x99", "\xC2\xA3"})},
        {"required: [\xC3\xA4\xC3\x9F]; required: digit",
         Rules({Classes({RC::Digit})}, {}, {}, {}, {}, {"\xC3\xA4", "\xC3\x9F"})},
        {"required: [\xFF!\xE2\x80]",
         Rules({Classes({}, "!")}, {}, {}, {}, {}, {"\xFF", "\xE2", "\x80"})},
        {"required: [\xF0\x9F\x94\x91\t\x7F]",
         Rules({}, {}, {}, {}, {}, {"\xF0\x9F\x94\x91", "\t", "\x7F"})},
        // An overlong form and a surrogate are not UTF-8.
        {"required: [\xC0\xAF\xED\xA0\x80]",
         Rules({}, {}, {}, {}, {}, {"\xC0", "\xAF", "\xED", "\xA0", "\x80"})},
    };
    return cases;
}

// ASSERT stops at the first text that fails to parse, since there is no reading to compare; a
// wrong reading only records a failure and moves on.
TEST(PasswordRules, ReadsEachFormAsTheReferenceDoes)
{
    for (const ReadingCase& c : ReadingCases()) {
        const auto parsed = ParsePasswordRules(c.text);
        ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed))
            << "'" << c.text << "': " << Show(parsed);
        EXPECT_EQ(std::get<PasswordRules>(parsed), c.reading)
            << "'" << c.text << "': got " << Show(parsed) << ", expected " << Show(c.reading);
    }
}

struct ErrorCase {
    std::string text;
    RulesError error;
};

using RE = RulesExpected;

// Offsets count bytes, not characters: in `required: [\xE2\x80\x99-]` the `[` is at 10, the three
// bytes fill 11 to 13, and the `-` that is not first is at 14.
TEST(PasswordRules, RefusesWithTheOffsetAndWhatWasExpected)
{
    const ErrorCase cases[] = {
        // Where a property should start. The reference stops reading there
        // and keeps what came before.
        {";", {RE::PropertyName, 0, ""}},
        {"minlength: 8;; maxlength: 9", {RE::PropertyName, 13, ""}},
        {"minlength: 8; 12", {RE::PropertyName, 14, ""}},
        {"\xE2\x80\x8Bminlength: 8", {RE::PropertyName, 0, ""}},
        {"Required: upper", {RE::KnownProperty, 0, "Required"}},
        {"minlength: 8; min-length: 9", {RE::KnownProperty, 14, "min-length"}},
        {"minlength", {RE::Colon, 9, "minlength"}},
        {"minlength 8", {RE::Colon, 9, "minlength"}},
        {"minlength : 8", {RE::Colon, 9, "minlength"}},
        {"minlength=8", {RE::Colon, 9, "minlength"}},
        {"required: uper", {RE::ClassName, 10, "uper"}},
        {"required: upper, symbol", {RE::ClassName, 17, "symbol"}},
        {"required: 5", {RE::ClassName, 10, ""}},
        {"required: , upper", {RE::ClassName, 10, ""}},
        {"required: upper,,lower", {RE::ClassName, 16, ""}},
        // The reference drops an unclosed class silently.
        {"required: upper, [ab", {RE::ClassEnd, 20, "required"}},
        {"allowed: [", {RE::ClassEnd, 10, "allowed"}},
        {"allowed: [ab; minlength: 8", {RE::ClassEnd, 26, "allowed"}},
        // The reference leaves such a `-` out with a warning.
        {"required: [a-z]", {RE::DashFirst, 12, "required"}},
        {"required: [--]", {RE::DashFirst, 12, "required"}},
        {"required: [\xE2\x80\x99-]", {RE::DashFirst, 14, "required"}},
        // The reference drops the property with a trailing comma.
        {"required: upper,", {RE::ClassAfterComma, 16, "required"}},
        {"required: upper,  ; minlength: 8", {RE::ClassAfterComma, 18, "required"}},
        {"minlength: x", {RE::Number, 11, "minlength"}},
        {"maxlength: -1", {RE::Number, 11, "maxlength"}},
        {"maxlength: +8", {RE::Number, 11, "maxlength"}},
        {"minlength: 8x", {RE::Number, 12, "minlength"}},
        {"max-consecutive: 2.5", {RE::Number, 18, "max-consecutive"}},
        {"minlength: 8,", {RE::Number, 12, "minlength"}},
        {"minlength: 8 9", {RE::Separator, 13, "minlength"}},
        {"minlength: 8 maxlength: 9", {RE::Separator, 13, "minlength"}},
        {"required: upper lower", {RE::Separator, 16, "required"}},
        {"required: upper2", {RE::Separator, 15, "required"}},
        {"required: upper\xEF\xBC\x9B", {RE::Separator, 15, "required"}},
        // A `]` closes the class unless another follows it.
        {"required: []a]", {RE::Separator, 12, "required"}},
        {"required: [a]]]", {RE::Separator, 14, "required"}},
    };
    // Each text must fail, and the whole error must match: what was expected, the byte offset and
    // the name.
    for (const ErrorCase& c : cases) {
        const auto parsed = ParsePasswordRules(c.text);
        ASSERT_TRUE(std::holds_alternative<RulesError>(parsed))
            << "'" << c.text << "': " << Show(parsed);
        EXPECT_EQ(std::get<RulesError>(parsed), c.error)
            << "'" << c.text << "': got " << Show(parsed) << ", expected " << Show(c.error);
    }
}

// CanonicalRules' text parses back to the reading it was made from.
void ExpectCanonicalParsesBack(PasswordRules reading, const std::string& source)
{
    // `reading` is taken by value, so clearing its ignored list below leaves the caller's copy
    // alone.
    const std::string canonical = CanonicalRules(reading);
    const auto again = ParsePasswordRules(canonical);
    // Characters outside printable ASCII never reach the canonical text, so the reparse has
    // nothing to ignore; without this line every case with ignored bytes would differ.
    reading.ignored.clear();
    ASSERT_TRUE(std::holds_alternative<PasswordRules>(again))
        << "'" << source << "' -> '" << canonical << "': " << Show(again);
    EXPECT_EQ(std::get<PasswordRules>(again), reading)
        << "'" << source << "' -> '" << canonical << "': " << Show(again);
    // The canonical text is a fixed point: writing out its own reading gives the same text again.
    EXPECT_EQ(CanonicalRules(std::get<PasswordRules>(again)), canonical) << source;
}

TEST(PasswordRulesCanonical, ParsesBackToTheSameReading)
{
    // The expected readings themselves are written out, not the parsed texts; the reading test
    // already ties the two together.
    for (const ReadingCase& c : ReadingCases()) {
        ExpectCanonicalParsesBack(c.reading, c.text);
    }
    // Every printable character at once in a custom class, and alone.
    ClassList all;
    // The range runs from the space to `~`, so the custom set holds the space too; the same list
    // serves as the one required clause and as allowed.
    all.custom = CharSet::Range(' ', '~');
    ExpectCanonicalParsesBack(Rules({all}, all), "all printable");
    // `~` is 126, so the increment to 127 ends the loop without wrapping.
    for (char ch = ' '; ch <= '~'; ++ch) {
        // Each character alone checks its own spelling inside brackets, the hard ones being `-`,
        // `]`, `[`, `;` and the space.
        ExpectCanonicalParsesBack(Rules({Classes({}, std::string(1, ch))}), std::string(1, ch));
    }
}

TEST(PasswordRulesCanonical, HasOneSpellingInAFixedOrder)
{
    // Clauses come out as required in their given order, then allowed, max-consecutive, minlength,
    // maxlength, each ending in `;`. Named classes follow a fixed order (upper before special,
    // lower before digit) and custom characters come last, in byte order. A class left with only
    // ignored characters becomes empty and is dropped, and 0 limits vanish, so the last case
    // writes nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"maxlength: 20; minlength: 8; allowed: [ba], DIGIT, lower; max-consecutive: 02; "
         "required: []]; required: special, upper, [-!]",
         "required: []]; required: upper, special, [-!]; allowed: lower, digit, [ab]; "
         "max-consecutive: 2; minlength: 8; maxlength: 20;"},
        {"allowed: unicode, ascii-printable, [ ]; allowed: [\xC2\xA3]",
         "allowed: ascii-printable, unicode, [ ];"},
        {"required: [\xC2\xA3]; minlength: 0", ""},
    };
    for (const auto& [text, canonical] : cases) {
        const auto parsed = ParsePasswordRules(text);
        ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed)) << text;
        EXPECT_EQ(CanonicalRules(std::get<PasswordRules>(parsed)), canonical) << text;
    }
}

TEST(PasswordRulesChars, BringPrintableAsciiAndTheSpaceOnlyWhenNamed)
{
    // Every expected string is in byte order, the order Chars() returns.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string special = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    const std::string printable =
        "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    // Unicode brings the same printable ASCII as ascii-printable, and the four letter, digit and
    // special classes together make the whole of it. The space comes only from a custom class that
    // names it; the tab, DEL and `\x01` in the last custom set are dropped, leaving `x`.
    const std::pair<ClassList, std::string> cases[] = {
        {Classes({RC::Upper}), letters.substr(0, 26)},
        {Classes({RC::Lower}), letters.substr(26)},
        {Classes({RC::Digit}), "0123456789"},
        {Classes({RC::Special}), special},
        {Classes({RC::AsciiPrintable}), printable},
        {Classes({RC::Unicode}), printable},
        {Classes({RC::Upper, RC::Lower, RC::Digit, RC::Special}), printable},
        {Classes({}, " "), " "},
        {Classes({RC::Special}, " a"), " !\"#$%&'()*+,-./:;<=>?@[\\]^_`a{|}~"},
        {Classes({RC::AsciiPrintable}, " "), " " + printable},
        {Classes({RC::Digit}, "9]-"), "-0123456789]"},
        {Classes({}), ""},
        {Classes({}, "\t\x7F\x01x"), "x"},
    };
    for (const auto& [classes, chars] : cases) {
        EXPECT_EQ(PasswordChars(classes).Chars(), chars) << Show(classes);
    }
}

// Once any custom class of the rules brings the space in, it is a member of
// every class that holds it, in every clause.
TEST(PasswordRulesChars, TheSpaceBroughtInIsSpecialPrintableAndUnicode)
{
    // From `!`, so the space is left out of the printable set here.
    const std::string printable = CharSet::Range('!', '~').Chars();
    const std::string special = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    // Only for texts known to parse; std::get throws if the parse failed.
    const auto read = [](const char* text) {
        return std::get<PasswordRules>(ParsePasswordRules(text));
    };
    // With no custom space anywhere, even ascii-printable leaves it out of the alphabet.
    EXPECT_EQ(RulesAlphabet(read("required: special; allowed: ascii-printable")).Chars(),
              printable);
    // An empty reading still has the printable alphabet, without the space.
    EXPECT_EQ(RulesAlphabet({}).Chars(), printable);
    // The space comes in once from an allowed custom class, and once from a required custom class
    // beside another clause; both must give the same alphabet.
    for (const char* text : {"required: digit; allowed: [ ]", "required: [x ]; required: upper"}) {
        SCOPED_TRACE(text);
        // ClassChars takes this alphabet, so the space joins special, ascii-printable and unicode
        // in every clause, while digit, upper and lower stay without it.
        const CharSet alphabet = RulesAlphabet(read(text));
        EXPECT_EQ(alphabet.Chars(), " " + printable);
        const std::pair<ClassList, std::string> cases[] = {
            {Classes({RC::Special}), " " + special},
            {Classes({RC::AsciiPrintable}), " " + printable},
            {Classes({RC::Unicode}), " " + printable},
            {Classes({RC::Digit, RC::Upper}), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
            {Classes({RC::Lower}, "-"), "-abcdefghijklmnopqrstuvwxyz"},
        };
        for (const auto& [classes, chars] : cases) {
            EXPECT_EQ(ClassChars(classes, alphabet).Chars(), chars) << Show(classes);
        }
    }
}

TEST(PasswordRulesCorpus, ReaderDecodesTheStringEscapes)
{
    test::CorpusReader reader(
        R"({"a.example": {"password-rules": "[\"\\\/\u00e9\u2019\ud83d\udd11\u0041]"},
        "b.example": {"other": "x", "password-rules": ""}})");
    const auto rules = reader.Read();
    ASSERT_TRUE(rules.has_value());
    // A vector of pairs, so the sites must come back in the order the JSON lists them.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a.example",
         "[\"\\/\xC3\xA9\xE2\x80\x99\xF0\x9F\x94\x91"
         "A]"},
        {"b.example", ""}};
    EXPECT_EQ(*rules, expected);
}

TEST(PasswordRulesCorpus, EveryRealSitesRulesParse)
{
    // The corpus file is read at test time; the failure names the path it looked for.
    const std::optional<std::string> json = test::CorpusText();
    ASSERT_TRUE(json.has_value()) << "cannot read " << test::kCorpusFile;
    const auto rules = test::CorpusReader(*json).Read();
    ASSERT_TRUE(rules.has_value());
    ASSERT_FALSE(rules->empty());
    // A reader that stopped early would leave sites untested.
    std::size_t keys = 0;
    // Counts each quoted `password-rules` key in the raw text, and the next search starts one byte
    // on from the last match.
    for (std::size_t at = json->find("\"password-rules\""); at != std::string::npos;
         at = json->find("\"password-rules\"", at + 1)) {
        ++keys;
    }
    // Equal counts show the reader went through to the end of the corpus and kept one entry for
    // each key.
    EXPECT_EQ(rules->size(), keys);
    // Every site's text must parse and then round-trip through the canonical spelling, with the
    // site's name standing as the source in messages.
    for (const auto& [site, text] : *rules) {
        const auto parsed = ParsePasswordRules(text);
        ASSERT_TRUE(std::holds_alternative<PasswordRules>(parsed))
            << site << ": '" << text << "': " << Show(parsed);
        ExpectCanonicalParsesBack(std::get<PasswordRules>(parsed), site);
    }
}

}  // namespace
}  // namespace tarvolin
