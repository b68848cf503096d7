/*
 * Checks the classic password generator in three ways. It compares it with LiteralSteps, a plain
 * replay of the generation steps, on streams seeded alike. It checks each password against
 * per-position rules (CanStandFirst, CanStandLater, ExpectFollowsRules) and that every allowed
 * byte does turn up. Under SYMBOLS_NONE it runs chi-square fits of single positions and pairs of
 * positions. The parameterised suites run over all nine pairings of case mode and symbol mode.
 * Plain tests cover repeatable seeding and the refusal of bad settings before any byte is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "generator/classic/classic_generator.h"
#include "generator/random/random_source.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

using test::InAlphabetTable;
using test::IsAsciiDigit;
using test::IsAsciiLetter;
using test::IsAsciiLower;
using test::IsAsciiUpper;
using test::IsNonAlnum;

// The generation steps taken literally: an attempt is built character by
// character with the first-letter rule and judged as a whole; a rejected
// attempt is thrown away and rebuilt from the same random stream.
class LiteralSteps {
public:
    // The source is held by reference, not owned. Consecutive Generate calls continue one stream,
    // which is what lets several passwords in a row be compared with the generator's.
    explicit LiteralSteps(RandomSource& random) : random_(random) {}

    struct Result {
        std::string password;
        int attempts = 0;
    };

    // Returns the first accepted attempt and how many attempts it took, so attempts is 1 when
    // nothing was thrown away. Callers skip SYMBOLS_REQUIRED at length 1: the single character
    // must be a letter, so no attempt could ever be accepted and the loop would not end.
    Result Generate(const PasswordSettings& settings)
    {
        for (int attempt = 1;; ++attempt) {
            std::string result;
            std::uint32_t i = 0;
            while (i != settings.length) {
                // SYMBOLS_ONLY ignores both the first-letter rule and the case shaping: every
                // position, the first included, is a symbol drawn by Symbol().
                if (settings.symbolMode == SYMBOLS_ONLY) {
                    result.push_back(static_cast<char>(Symbol()));
                    ++i;
                    continue;
                }
                const unsigned char ch = test::Shape(Candidate(), settings.caseMode);
                // A non-letter at position 0 is dropped without advancing i, so only that one
                // position is redrawn. The attempt as a whole is judged later, against the symbol
                // mode alone.
                if (i == 0 && !IsAsciiLetter(ch)) {
                    continue;
                }
                result.push_back(static_cast<char>(ch));
                ++i;
            }
            const bool hasSymbol = std::any_of(result.begin(), result.end(), [](char c) {
                return IsNonAlnum(static_cast<unsigned char>(c));
            });
            // SYMBOLS_ONLY falls through to true, because every character is already a symbol.
            // SYMBOLS_NONE and SYMBOLS_REQUIRED are decided by the whole string, which is why a
            // rejection rebuilds all of it.
            const bool accepted = settings.symbolMode == SYMBOLS_NONE       ? !hasSymbol
                                  : settings.symbolMode == SYMBOLS_REQUIRED ? hasSymbol
                                                                            : true;
            if (accepted) {
                return {result, attempt};
            }
        }
    }

private:
    // Keeps drawing bytes until one is in the alphabet table. Bytes outside the table are consumed
    // but never used, so the count of bytes drawn matters for staying in step with the generator.
    unsigned char Candidate()
    {
        for (;;) {
            const unsigned char byte = random_.NextByte().value();
            if (InAlphabetTable(byte)) {
                return byte;
            }
        }
    }
    // Rejection on top of Candidate: table characters that are letters or digits are drawn and
    // discarded until a symbol comes up.
    unsigned char Symbol()
    {
        for (;;) {
            const unsigned char c = Candidate();
            if (IsNonAlnum(c)) {
                return c;
            }
        }
    }

    RandomSource& random_;
};

// Case modes restrict letters only. For example, 'a' fails CASE_UPPER_ONLY, while '7' and any
// symbol pass every mode.
bool FitsCase(std::int32_t caseMode, unsigned char c)
{
    return caseMode == CASE_UPPER_ONLY   ? !IsAsciiLower(c)
           : caseMode == CASE_LOWER_ONLY ? !IsAsciiUpper(c)
                                         : true;
}

// Whether `c` may stand first, or later, in a password of the given modes.
bool CanStandFirst(std::int32_t caseMode, std::int32_t symbolMode, unsigned char c)
{
    // Under SYMBOLS_ONLY the first character is any symbol of the table. Otherwise it is a letter
    // of the mode's case, whatever the symbol mode, because of the first-letter rule.
    if (symbolMode == SYMBOLS_ONLY) {
        return InAlphabetTable(c) && IsNonAlnum(c);
    }
    return IsAsciiLetter(c) && FitsCase(caseMode, c);
}

bool CanStandLater(std::int32_t caseMode, std::int32_t symbolMode, unsigned char c)
{
    // Bytes outside the alphabet table can never appear, in any mode.
    if (!InAlphabetTable(c)) {
        return false;
    }
    switch (symbolMode) {
    case SYMBOLS_ONLY: return IsNonAlnum(c);
    case SYMBOLS_NONE: return !IsNonAlnum(c) && FitsCase(caseMode, c);
    // SYMBOLS_REQUIRED allows any table character of the right case at later positions. Whether
    // the password contains a symbol is checked on the whole string in ExpectFollowsRules.
    default: return FitsCase(caseMode, c);
    }
}

bool HasSymbol(const std::string& password)
{
    return std::any_of(password.begin(), password.end(),
                       [](char c) { return IsNonAlnum(static_cast<unsigned char>(c)); });
}

// Checks one password against every rule of its settings.
void ExpectFollowsRules(const PasswordSettings& s, const std::string& password)
{
    // An ASSERT inside a void helper returns only from the helper. Callers must test
    // HasFatalFailure themselves to stop.
    ASSERT_EQ(password.size(), s.length);
    for (std::size_t k = 0; k < password.size(); ++k) {
        const auto c = static_cast<unsigned char>(password[k]);
        const bool allowed = k == 0 ? CanStandFirst(s.caseMode, s.symbolMode, c)
                                    : CanStandLater(s.caseMode, s.symbolMode, c);
        ASSERT_TRUE(allowed) << "byte " << int{c} << " at " << k << " in " << password;
    }
    // The per-position rules alone would accept a password with no symbol, so the requirement is
    // checked once on the whole string.
    if (s.symbolMode == SYMBOLS_REQUIRED) {
        ASSERT_TRUE(HasSymbol(password)) << password;
    }
}

using Modes = std::tuple<std::int32_t, std::int32_t>;

class EveryMode : public testing::TestWithParam<Modes> {
protected:
    std::int32_t caseMode() const { return std::get<0>(GetParam()); }
    std::int32_t symbolMode() const { return std::get<1>(GetParam()); }
    // Length 1 with a required symbol is the only pairing the generator refuses, since that one
    // character must be a letter.
    bool Refused(std::uint32_t length) const
    {
        return symbolMode() == SYMBOLS_REQUIRED && length == 1;
    }
};

std::string ModesName(const testing::TestParamInfo<Modes>& info)
{
    // The name arrays are indexed by the raw mode values, so each mode must be a valid index into
    // them.
    static const char* const cases[] = {"Upper", "Lower", "Both"};
    static const char* const symbols[] = {"NoSymbols", "SymbolRequired", "SymbolsOnly"};
    return std::string(cases[std::get<0>(info.param)]) + symbols[std::get<1>(info.param)];
}

// The three case modes and three symbol modes combine into nine instantiations of every TEST_P of
// EveryMode.
INSTANTIATE_TEST_SUITE_P(
    Generator, EveryMode,
    testing::Combine(testing::Values(CASE_UPPER_ONLY, CASE_LOWER_ONLY, CASE_BOTH),
                     testing::Values(SYMBOLS_NONE, SYMBOLS_REQUIRED, SYMBOLS_ONLY)),
    ModesName);

TEST_P(EveryMode, PasswordsFollowTheRulesAndUseEveryAllowedCharacter)
{
    // Indexed by byte value. They record which bytes ever appeared at position 0 and at positions
    // after it.
    std::vector<bool> seenFirst(256), seenLater(256);
    std::string password;  // reused, as a front end reuses it
    for (std::uint32_t seed = 0; seed < 150; ++seed) {
        // Each seed gets a fresh source, which then serves all eight lengths in turn, so each
        // later length continues the same stream.
        LcgRandomSource source(seed * 2654435761u);
        for (const std::uint32_t length : {1u, 2u, 3u, 5u, 8u, 13u, 32u, 100u}) {
            const PasswordSettings s{length, caseMode(), symbolMode()};
            if (Refused(length)) {
                continue;
            }
            ASSERT_EQ(GeneratePassword(s, source, password), Problem::None);
            ExpectFollowsRules(s, password);
            // Stops the whole test after a failure in ExpectFollowsRules; otherwise the loops
            // would go on and pile up messages.
            if (HasFatalFailure()) {
                return;
            }
            // password[0] exists here, because every length tried is at least 1 and the length was
            // just asserted.
            seenFirst[static_cast<unsigned char>(password[0])] = true;
            for (std::size_t k = 1; k < password.size(); ++k) {
                seenLater[static_cast<unsigned char>(password[k])] = true;
            }
        }
    }
    // Case modes shape letters only: every digit and symbol the mode allows
    // does turn up, as does every letter of the case.
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        // Equality checks both directions: a byte that appeared without being allowed fails, and
        // so does an allowed byte that never appeared across the 150 seeds times the eight
        // lengths.
        EXPECT_EQ(seenFirst[b], CanStandFirst(caseMode(), symbolMode(), c)) << "first, byte " << b;
        EXPECT_EQ(seenLater[b], CanStandLater(caseMode(), symbolMode(), c)) << "later, byte " << b;
    }
}

TEST_P(EveryMode, SameAsTheLiteralStepsWhenSeededAlike)
{
    // Under SYMBOLS_REQUIRED and SYMBOLS_ONLY the generator takes the steps
    // literally, so whole runs of passwords from one stream must agree. Under
    // SYMBOLS_NONE it redraws a symbol in place instead of starting over; the
    // two agree as long as the literal first attempt holds no symbol, and the
    // streams part at the first password where it did.
    const bool none = symbolMode() == SYMBOLS_NONE;
    // SYMBOLS_NONE uses only short lengths. Comparison stops at the first literal password that
    // needed a second attempt, and longer attempts hold a symbol more often, which would leave too
    // few comparisons.
    const std::vector<std::uint32_t> lengths =
        none ? std::vector<std::uint32_t>{1, 2, 3, 4, 6}
             : std::vector<std::uint32_t>{1, 2, 3, 4, 6, 8, 16, 40};
    std::map<std::uint32_t, int> compared;
    std::string password;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        for (const std::uint32_t length : lengths) {
            if (Refused(length)) {
                continue;
            }
            const PasswordSettings s{length, caseMode(), symbolMode()};
            // Both sources start from the same value, so the generator and LiteralSteps read
            // byte-for-byte identical streams.
            LcgRandomSource mine(seed ^ 0x5EED0000u);
            LcgRandomSource theirs(seed ^ 0x5EED0000u);
            LiteralSteps literal(theirs);
            // Four passwords in a row from the same streams. A match after the first one also
            // shows that the generator consumed exactly as many bytes as the literal steps.
            for (int run = 0; run < 4; ++run) {
                const LiteralSteps::Result expected = literal.Generate(s);
                ASSERT_EQ(GeneratePassword(s, mine, password), Problem::None);
                // Once the literal steps threw an attempt away, the two streams are at different
                // places, and no later password from this seed can be compared.
                if (none && expected.attempts > 1) {
                    break;
                }
                ASSERT_EQ(password, expected.password)
                    << "seed " << seed << ", length " << length << ", password " << run;
                ++compared[length];
            }
        }
    }
    for (const std::uint32_t length : lengths) {
        if (!Refused(length)) {
            // Guards against the test passing with almost nothing compared. For example, it fails
            // if too many seeds broke off at their first password.
            EXPECT_GE(compared[length], 20) << "too few comparisons at length " << length;
        }
    }
}

TEST_P(EveryMode, LongLengthsFinish)
{
    // Real randomness, so each run differs. The test checks only that very long lengths finish and
    // follow the rules.
    SystemRandomSource source;
    std::string password;
    // 65535 is the largest length granted; RefusesBadRequestsBeforeAnyDraw shows that 65536 is
    // refused.
    for (const std::uint32_t length : {255u, 4096u, 65535u}) {
        const PasswordSettings s{length, caseMode(), symbolMode()};
        ASSERT_EQ(GeneratePassword(s, source, password), Problem::None) << "length " << length;
        ExpectFollowsRules(s, password);
    }
}

// Under SYMBOLS_NONE the generator redraws symbols in place. That must leave
// the distribution of the literal steps: the first character one of the
// case's letters, uniformly; every later one a letter or digit drawn from the
// shaped draw without its symbols. Under one case a letter is drawn by two
// byte values and a digit by one, so each letter has weight 2/62 and each
// digit 1/62; under both cases all 62 have 1/62. Positions are independent.
class NoSymbolsDistribution : public testing::TestWithParam<std::int32_t> {};

std::string CaseName(const testing::TestParamInfo<std::int32_t>& info)
{
    static const char* const names[] = {"Upper", "Lower", "Both"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Generator, NoSymbolsDistribution,
                         testing::Values(CASE_UPPER_ONLY, CASE_LOWER_ONLY, CASE_BOTH), CaseName);

// The first character is uniform over the case's letters: 1/26 each under one case, 1/52 each
// under CASE_BOTH. The weights sum to 1 either way.
std::vector<double> FirstWeights(std::int32_t caseMode)
{
    std::vector<double> w(256, 0.0);
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (IsAsciiLetter(c) && FitsCase(caseMode, c)) {
            w[b] = caseMode == CASE_BOTH ? 1.0 / 52 : 1.0 / 26;
        }
    }
    return w;
}

// Under one case the weights are 10 digits × 1/62 plus 26 letters × 2/62, which is 62/62. Under
// CASE_BOTH they are 62 characters × 1/62. Symbols keep weight 0.
std::vector<double> LaterWeights(std::int32_t caseMode)
{
    std::vector<double> w(256, 0.0);
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (IsAsciiDigit(c)) {
            w[b] = 1.0 / 62;
        } else if (IsAsciiLetter(c) && FitsCase(caseMode, c)) {
            w[b] = caseMode == CASE_BOTH ? 1.0 / 62 : 2.0 / 62;
        }
    }
    return w;
}

// Expected joint weights of two independent positions, stored flat with index i*256+j, the same
// layout as the counts pair01 and pair23.
std::vector<double> PairWeights(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> w(256 * 256);
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j) {
            w[i * 256 + j] = a[i] * b[j];
        }
    }
    return w;
}

TEST_P(NoSymbolsDistribution, MatchesTheWholeAttemptRejection)
{
    const std::int32_t caseMode = GetParam();
    // Four positions allow two disjoint pairs: (0,1) pairs the first-character rule with a later
    // one, and (2,3) pairs two later ones.
    constexpr std::uint32_t kLength = 4;
    constexpr int kPasswords = 150000;

    std::vector<std::vector<double>> at(kLength, std::vector<double>(256, 0.0));
    std::vector<double> pair01(256 * 256, 0.0), pair23(256 * 256, 0.0);
    // A fixed seed that differs per case mode, so a run repeats exactly and the three
    // instantiations draw different streams.
    LcgRandomSource source(static_cast<std::uint32_t>(424242 + caseMode));
    std::string p;
    for (int n = 0; n < kPasswords; ++n) {
        ASSERT_EQ(GeneratePassword({kLength, caseMode, SYMBOLS_NONE}, source, p), Problem::None);
        ASSERT_EQ(p.size(), kLength);
        // Reads through unsigned char, so every index stays in 0..255 even for bytes above 127.
        const auto c = [&p](std::size_t k) { return static_cast<unsigned char>(p[k]); };
        for (std::size_t k = 0; k < kLength; ++k) {
            at[k][c(k)] += 1;
        }
        pair01[c(0) * 256 + c(1)] += 1;
        pair23[c(2) * 256 + c(3)] += 1;
    }

    const auto first = FirstWeights(caseMode);
    const auto later = LaterWeights(caseMode);
    const auto expectFits = [](const std::vector<double>& counts,
                               const std::vector<double>& expected, const char* what) {
        // A fit passes when the statistic stays under the limit for the degrees of freedom derived
        // from the expected weights.
        const double chi = test::ChiSquare(counts, expected);
        const double limit = test::ChiSquareLimit(test::DegreesOfFreedom(expected));
        EXPECT_LT(chi, limit) << what;
    };
    expectFits(at[0], first, "first character");
    expectFits(at[1], later, "second character");
    expectFits(at[2], later, "third character");
    expectFits(at[3], later, "fourth character");
    // The pair fits would catch a dependence between neighbouring positions that the
    // single-position fits cannot see.
    expectFits(pair01, PairWeights(first, later), "first two characters together");
    expectFits(pair23, PairWeights(later, later), "last two characters together");
}

TEST(Generator, TheSameSeedGivesTheSamePassword)
{
    const PasswordSettings s{12, CASE_BOTH, SYMBOLS_REQUIRED};
    // a and b share a seed; c differs from it by one.
    LcgRandomSource a(1700000000), b(1700000000), c(1700000001);
    std::string fromA, fromB, fromC;
    ASSERT_EQ(GeneratePassword(s, a, fromA), Problem::None);
    ASSERT_EQ(GeneratePassword(s, b, fromB), Problem::None);
    ASSERT_EQ(GeneratePassword(s, c, fromC), Problem::None);
    EXPECT_EQ(fromA, fromB);
    // For these two seeds the passwords differ, which shows the seed reaches the output.
    EXPECT_NE(fromA, fromC);
}

// Pairs a request with the Problem that both CheckSettings and GeneratePassword must report for
// it.
struct Request {
    PasswordSettings settings;
    Problem problem;
};

TEST(Generator, RefusesBadRequestsBeforeAnyDraw)
{
    const Request requests[] = {
        {{0, CASE_BOTH, SYMBOLS_NONE}, Problem::LengthOutOfRange},
        {{65536, CASE_BOTH, SYMBOLS_NONE}, Problem::LengthOutOfRange},
        {{0xFFFFFFFFu, CASE_BOTH, SYMBOLS_ONLY}, Problem::LengthOutOfRange},  // -1 from the box
        {{0, CASE_UPPER_ONLY, SYMBOLS_REQUIRED}, Problem::LengthOutOfRange},
        {{1, CASE_BOTH, SYMBOLS_REQUIRED}, Problem::SymbolNeedsTwoCharacters},
        {{1, CASE_LOWER_ONLY, SYMBOLS_REQUIRED}, Problem::SymbolNeedsTwoCharacters},
        {{8, -1, SYMBOLS_NONE}, Problem::InvalidMode},
        {{8, 3, SYMBOLS_NONE}, Problem::InvalidMode},
        {{8, CASE_BOTH, -1}, Problem::InvalidMode},
        {{8, CASE_BOTH, 3}, Problem::InvalidMode},
        {{8, 255, 255}, Problem::InvalidMode},  // a settings file can hold any byte
        // The edges that are granted.
        {{1, CASE_BOTH, SYMBOLS_NONE}, Problem::None},
        {{1, CASE_UPPER_ONLY, SYMBOLS_ONLY}, Problem::None},
        {{2, CASE_BOTH, SYMBOLS_REQUIRED}, Problem::None},
        {{65535, CASE_BOTH, SYMBOLS_NONE}, Problem::None},
    };
    // Each request gets its own fresh source and output string, so one case cannot affect the
    // next.
    for (const Request& r : requests) {
        const PasswordSettings& s = r.settings;
        SCOPED_TRACE(testing::Message()
                     << "length " << s.length << ", modes " << s.caseMode << "/" << s.symbolMode);
        EXPECT_EQ(CheckSettings(s), r.problem);
        // SeededSource records its fills, which is how the test sees whether any random bytes were
        // drawn.
        test::SeededSource source(5);
        // Starts non-empty, so a refusal can be seen to clear the output rather than leave old
        // text behind.
        std::string password = "stale";
        EXPECT_EQ(GeneratePassword(s, source, password), r.problem);
        if (r.problem == Problem::None) {
            EXPECT_EQ(password.size(), s.length);
        } else {
            // The refusal must come before the first draw. No randomness is spent on a request
            // that is turned down.
            EXPECT_EQ(source.fills(), 0) << "drew bytes for a refused request";
            EXPECT_EQ(password, "");
        }
    }
}

}  // namespace
}  // namespace tarvolin
