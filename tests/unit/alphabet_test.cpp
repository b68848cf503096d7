/*
 * Checks the classic generator's alphabet predicates and its character draws. IsCandidate is
 * compared byte by byte with the reference table, IsSymbol with "not a digit or letter", and the
 * ASCII case mapping with the C library's toupper and tolower. DrawCandidate, DrawSymbol and
 * DrawShaped are then driven by scripted sources, to see which bytes they skip and that a failing
 * source ends them. They are also driven by seeded sources in bulk, where a chi-square test checks
 * each draw's distribution and every possible character must occur.
 */
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/policy/alphabet.h"
#include "generator/classic/character_source.h"
#include "generator/policy/password_settings.h"
#include "generator/random/random_source.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

using test::InAlphabetTable;
using test::IsNonAlnum;

// Labels each failing expectation with the byte's number, so one failing iteration of a 256-byte
// loop can be told apart.
std::string Describe(int byte)
{
    return "byte " + std::to_string(byte);
}

TEST(Alphabet, CandidatesAreExactlyTheTable)
{
    int members = 0;
    // Each byte goes through static_cast<char>, so bytes 128 and up arrive as negative chars while
    // the table is read with the unsigned value.
    for (int b = 0; b < 256; ++b) {
        const bool candidate = IsCandidate(static_cast<char>(b));
        EXPECT_EQ(candidate, InAlphabetTable(static_cast<unsigned char>(b))) << Describe(b);
        members += candidate;
    }
    // 92 is the 95 printable characters from 32 to 126, less the three the next test names.
    EXPECT_EQ(members, 92);
}

TEST(Alphabet, PrintableCharactersLeftOutAreSpaceBackslashAndRightBracket)
{
    std::string missing;
    for (int b = 32; b < 127; ++b) {
        if (!IsCandidate(static_cast<char>(b))) {
            missing.push_back(static_cast<char>(b));
        }
    }
    // Collected in ascending byte order: space (32), backslash (92), then ']' (93).
    EXPECT_EQ(missing, " \\]");
}

TEST(Alphabet, IsSymbolHoldsForEveryByteThatIsNoDigitOrLetter)
{
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(IsSymbol(static_cast<char>(b)), IsNonAlnum(static_cast<unsigned char>(b)))
            << Describe(b);
    }
    // Outside the alphabet too: control bytes, space, DEL and negative chars.
    for (const int b : {0, 9, 32, 92, 93, 127, 128, 200, 255}) {
        // These bytes count as symbols yet are not candidates, so a symbol draw has to test both
        // predicates.
        EXPECT_TRUE(IsSymbol(static_cast<char>(b))) << Describe(b);
        EXPECT_FALSE(IsCandidate(static_cast<char>(b))) << Describe(b);
    }
}

TEST(Alphabet, TheSymbolsAmongCandidatesAreTheThirty)
{
    std::string symbols;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (IsCandidate(c) && IsSymbol(c)) {
            symbols.push_back(c);
        }
    }
    // The loop ascends, so kSymbols must list the symbols in byte order; 30 is 92 less 10 digits
    // and 52 letters.
    EXPECT_EQ(symbols, test::kSymbols);
    EXPECT_EQ(symbols.size(), 30u);
}

TEST(Alphabet, CaseMappingIsTheClassicLocales)
{
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const auto u = static_cast<unsigned char>(b);
        // Both sides are compared as unsigned char, because the helpers return char, which is
        // negative for high bytes, while toupper returns the unsigned value.
        EXPECT_EQ(static_cast<unsigned char>(ToUpperAscii(c)), std::toupper(u)) << Describe(b);
        EXPECT_EQ(static_cast<unsigned char>(ToLowerAscii(c)), std::tolower(u)) << Describe(b);
    }
}

// Draws from a scripted byte stream.

TEST(CharacterSource, DrawCandidateSkipsEveryByteOutsideTheAlphabet)
{
    test::ScriptedSource source({0, 31, 32, 92, 93, 127, 128, 255, 'x', '!'});
    // The first eight scripted bytes all lie outside the alphabet, so 'x' is the first candidate.
    EXPECT_EQ(DrawCandidate(source), 'x');
    EXPECT_EQ(DrawCandidate(source), '!');
    EXPECT_EQ(DrawCandidate(source), 'x');  // the script repeats
}

TEST(CharacterSource, DrawSymbolSkipsDigitsLettersAndNonCandidates)
{
    // The four leading bytes are letters or digits; ' ', '\\', ']' and 200 are symbols but not
    // candidates. So '~' comes first, then 'q' is skipped before '['.
    test::ScriptedSource source({'a', 'Z', '0', '9', ' ', '\\', ']', 200, '~', 'q', '['});
    EXPECT_EQ(DrawSymbol(source), '~');
    EXPECT_EQ(DrawSymbol(source), '[');
}

struct ShapeCase {
    std::int32_t caseMode;
    char drawn;
    char shaped;
};

TEST(CharacterSource, ShapedDrawMapsLettersOnly)
{
    // Backtick, '{', '@' and '[' sit just outside the letter ranges and must pass through
    // unchanged.
    const ShapeCase cases[] = {
        {CASE_UPPER_ONLY, 'a', 'A'}, {CASE_UPPER_ONLY, 'z', 'Z'}, {CASE_UPPER_ONLY, 'Q', 'Q'},
        {CASE_UPPER_ONLY, '7', '7'}, {CASE_UPPER_ONLY, '`', '`'}, {CASE_UPPER_ONLY, '{', '{'},
        {CASE_LOWER_ONLY, 'A', 'a'}, {CASE_LOWER_ONLY, 'Z', 'z'}, {CASE_LOWER_ONLY, 'q', 'q'},
        {CASE_LOWER_ONLY, '0', '0'}, {CASE_LOWER_ONLY, '@', '@'}, {CASE_LOWER_ONLY, '[', '['},
        {CASE_BOTH, 'a', 'a'},       {CASE_BOTH, 'Q', 'Q'},       {CASE_BOTH, '#', '#'},
    };
    for (const ShapeCase& c : cases) {
        // The leading space is not a candidate and is skipped, so the shaping is applied to the
        // second byte.
        test::ScriptedSource source({' ', static_cast<std::uint8_t>(c.drawn)});
        EXPECT_EQ(DrawShaped(source, c.caseMode), c.shaped)
            << "case mode " << c.caseMode << ", drawn '" << c.drawn << "'";
    }
}

TEST(CharacterSource, AFailingSourceEndsEveryDraw)
{
    test::FailingSource failing;
    EXPECT_EQ(DrawCandidate(failing), std::nullopt);
    EXPECT_EQ(DrawSymbol(failing), std::nullopt);
    EXPECT_EQ(DrawShaped(failing, CASE_UPPER_ONLY), std::nullopt);

    // A source that delivers only bytes outside the alphabet and then fails:
    // the draw must stop, not loop or return a stale byte.
    test::ScriptedSource useless({0, ' ', 'a'}, 0);
    test::ScriptedSource rejected({0, ' ', 200}, 1);
    EXPECT_EQ(DrawCandidate(useless), std::nullopt);
    EXPECT_EQ(DrawCandidate(rejected), std::nullopt);
    EXPECT_EQ(rejected.fills(), 2);

    test::ScriptedSource lettersOnly({'a', 'B', '5'}, 2);
    // None of 'a', 'B' and '5' is a symbol, so nothing is found before the source fails.
    EXPECT_EQ(DrawSymbol(lettersOnly), std::nullopt);
}

// Draws from the seeded classic generator, in bulk.

constexpr int kBulkDraws = 92 * 2000;

std::vector<double> ShapedWeights(std::int32_t caseMode)
{
    // Derived from the 92 members, each drawn equally often, then mapped.
    std::vector<double> weights(256, 0.0);
    for (int b = 0; b < 256; ++b) {
        if (InAlphabetTable(static_cast<unsigned char>(b))) {
            // Under CASE_UPPER_ONLY, 'a' and 'A' both land on 'A', giving it 2/92, while each
            // digit and symbol keeps 1/92.
            weights[test::Shape(static_cast<unsigned char>(b), caseMode)] += 1.0 / 92;
        }
    }
    return weights;
}

std::vector<double> SymbolWeights()
{
    std::vector<double> weights(256, 0.0);
    for (const char c : std::string(test::kSymbols)) {
        weights[static_cast<unsigned char>(c)] = 1.0 / 30;
    }
    return weights;
}

// One draw of the character source, the seed it is run from and the weights
// its characters must follow.
struct BulkDraw {
    const char* what;
    std::uint32_t seed;
    // A plain function pointer; the captureless lambdas in the table below convert to it.
    std::optional<char> (*draw)(RandomSource&);
    std::vector<double> expected;
};

TEST(CharacterSource, EveryDrawFollowsItsWeights)
{
    // Under one case each letter is twice as likely as a digit or a symbol;
    // digits and symbols still occur. Every character a draw can give occurs,
    // and no other.
    const BulkDraw draws[] = {
        {"DrawCandidate", 20240601, DrawCandidate, ShapedWeights(CASE_BOTH)},
        {"DrawSymbol", 77, DrawSymbol, SymbolWeights()},
        {"DrawShaped, upper case only", 1000,
         [](RandomSource& r) { return DrawShaped(r, CASE_UPPER_ONLY); },
         ShapedWeights(CASE_UPPER_ONLY)},
        {"DrawShaped, lower case only", 1001,
         [](RandomSource& r) { return DrawShaped(r, CASE_LOWER_ONLY); },
         ShapedWeights(CASE_LOWER_ONLY)},
        {"DrawShaped, both cases", 1002, [](RandomSource& r) { return DrawShaped(r, CASE_BOTH); },
         ShapedWeights(CASE_BOTH)},
    };
    for (const BulkDraw& d : draws) {
        SCOPED_TRACE(d.what);
        // Fixed seeds make the chi-square outcome the same on every run.
        LcgRandomSource source(d.seed);
        std::vector<double> counts(256, 0.0);
        for (int i = 0; i < kBulkDraws; ++i) {
            const auto c = d.draw(source);
            // A seeded source must never end a draw; stopping here keeps an empty result from
            // being counted.
            ASSERT_TRUE(c.has_value());
            counts[static_cast<unsigned char>(*c)] += 1;
        }
        EXPECT_LT(test::ChiSquare(counts, d.expected),
                  test::ChiSquareLimit(test::DegreesOfFreedom(d.expected)));
        for (int b = 0; b < 256; ++b) {
            // With 184000 draws, each allowed character expects 2000 or more occurrences (1/92 of
            // them), so one that never occurs shows a weight of zero.
            EXPECT_EQ(counts[b] > 0, d.expected[b] > 0) << Describe(b);
        }
    }
}

TEST(CharacterSource, TheSameSeedGivesTheSameCharacters)
{
    LcgRandomSource a(12345);
    LcgRandomSource b(12345);
    LcgRandomSource other(12346);
    std::string fromA, fromB, fromOther;
    for (int i = 0; i < 5000; ++i) {
        // value() throws if a draw ever ends, which fails the test.
        fromA.push_back(DrawCandidate(a).value());
        fromB.push_back(DrawCandidate(b).value());
        fromOther.push_back(DrawCandidate(other).value());
    }
    EXPECT_EQ(fromA, fromB);
    // Seeds that differ by one must still give different strings of 5000 characters.
    EXPECT_NE(fromA, fromOther);
}

}  // namespace
}  // namespace tarvolin
