// Policies: what each position may hold, and which policies are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "tests/unit/policy_reference.h"

namespace tarvolin {
namespace {

using test::AllBut;
using test::ClassesOf;
using test::MakePolicy;

// Builds the failure message for one reference policy, naming its length, both modes, the required
// letters and the exclusion list, so a failure inside the nested loops shows which combination
// broke.
std::string Describe(const test::ReferencePolicy& r)
{
    return "length " + std::to_string(r.length) + ", modes " + std::to_string(r.caseMode) + "/" +
           std::to_string(r.symbolMode) + ", required '" + r.requiredSet + "', excluded '" +
           r.excluded + "'";
}

// For every case mode, symbol mode and exclusion list, the built tables' first and later sequences
// are counted per character and compared with the reference weights, so a table that holds the
// right characters but repeats one too often or too rarely still fails.
TEST(PolicyTables, HoldTheReferenceLawOfEachPosition)
{
    const std::string exclusions[] = {"", "0O1Il|", AllBut("Aab0!"), "abcXYZ!~"};
    for (int caseMode = 0; caseMode < 3; ++caseMode) {
        for (int symbolMode = 0; symbolMode < 3; ++symbolMode) {
            for (const std::string& excluded : exclusions) {
                // Length 8 with no required classes: only the law of a single position is under
                // test, and neither of these affects it.
                const test::ReferencePolicy r{8, caseMode, symbolMode, excluded, ""};
                const PolicyTables tables = BuildTables(MakePolicy(r));
                for (const bool first : {true, false}) {
                    std::map<char, std::uint64_t> counted;
                    // `counted` is a map, as is the one PositionWeights builds, so both vectors
                    // come out sorted by character and compare pair by pair, character and weight
                    // together.
                    for (const char c : first ? tables.first : tables.later) {
                        ++counted[c];
                    }
                    const auto expected = test::PositionWeights(r, first);
                    EXPECT_EQ((std::vector<std::pair<char, std::uint64_t>>(counted.begin(),
                                                                           counted.end())),
                              expected)
                        << Describe(r) << (first ? ", first" : ", later");
                }
            }
        }
    }
}

// A policy is refused exactly when no password can meet it.
TEST(PolicyCheck, RefusesExactlyThePoliciesNoPasswordMeets)
{
    // Each keep becomes AllBut(keep), leaving at most four characters a position can hold, so
    // Enumerate walks at most 4^4 = 256 strings at length 4.
    const std::string keeps[] = {"Aa0!", "ABa", "a0", "A!", "0!~", "AB01", "Zz"};
    // All sixteen subsets of the four class letters, each named at most once.
    const char* const requiredSets[] = {"",   "U",  "L",  "D",   "S",   "UL",  "UD",  "US",
                                        "LD", "LS", "DS", "ULD", "ULS", "UDS", "LDS", "ULDS"};
    int refused = 0;
    int granted = 0;
    for (int caseMode = 0; caseMode < 3; ++caseMode) {
        for (int symbolMode = 0; symbolMode < 3; ++symbolMode) {
            for (const char* required : requiredSets) {
                for (std::uint32_t length = 1; length <= 4; ++length) {
                    std::vector<std::string> exclusions;
                    for (const std::string& keep : keeps) {
                        exclusions.push_back(AllBut(keep));
                    }
                    // The whole alphabet only up to length 2, where enumeration visits at most 92
                    // * 92 strings per position pair; at length 4 it would be up to 92^4.
                    if (length <= 2) {
                        exclusions.push_back("");  // the whole alphabet
                    }
                    for (const std::string& excluded : exclusions) {
                        const test::ReferencePolicy r{length, caseMode, symbolMode, excluded,
                                                      required};
                        // Every weight is a product of positive counts, so the total is zero only
                        // when no password passes the requirement filter.
                        const bool meetable = test::Enumerate(r).total > 0;
                        const PolicyProblem problem = CheckPolicy(MakePolicy(r));
                        // Only whether some problem is reported is compared here; which problem,
                        // classes and length are checked by the next test.
                        EXPECT_EQ(problem.problem == Problem::None, meetable)
                            << Describe(r) << ": problem " << static_cast<int>(problem.problem);
                        (meetable ? granted : refused) += 1;
                    }
                }
            }
        }
    }
    // Both kinds occur in plenty, so neither answer can pass by default.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(granted, 300);
}

// One expected verdict: `classes` is turned into a ClassSet by SetOf, and minLength stays 0 for
// verdicts that name no length.
struct Refusal {
    PasswordPolicy policy;
    Problem problem;
    const char* classes;  // the classes named, as ClassesOf spells them
    std::uint32_t minLength = 0;
};

// Keeps only whether each class is named, so repeated letters collapse: "DD" gives the set holding
// Digit alone.
ClassSet SetOf(const std::string& letters)
{
    ClassSet set;
    const ClassRequirements counts = ClassesOf(letters);
    for (const CharClass c : kAllClasses) {
        if (counts[static_cast<std::size_t>(c)] > 0) {
            set.Add(c);
        }
    }
    return set;
}

// Like MakePolicy, but from settings directly, so a mode outside 0 to 2, such as 7, can be passed.
PasswordPolicy With(PasswordSettings settings, const std::string& excluded,
                    const std::string& required)
{
    PasswordPolicy policy{settings, {}, ClassesOf(required)};
    policy.Exclude(excluded);
    return policy;
}

TEST(PolicyCheck, NamesThePartThatConflictsAndTheShortestLength)
{
    const std::string digits = "0123456789";
    const std::string symbols = "!\"#$%&'()*+,-./:;<=>?@[^_`{|}~";
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Where several required classes are named, only the conflicting ones are expected: lower-only
    // case with "UD" reports U, since digits stay allowed.
    const Refusal refusals[] = {
        {With({8, CASE_UPPER_ONLY, SYMBOLS_NONE}, "", "L"), Problem::RequiredClassRuledOutByCase,
         "L"},
        {With({8, CASE_LOWER_ONLY, SYMBOLS_REQUIRED}, "", "UD"),
         Problem::RequiredClassRuledOutByCase, "U"},
        {With({8, CASE_BOTH, SYMBOLS_NONE}, "", "S"), Problem::RequiredClassRuledOutBySymbols, "S"},
        {With({8, CASE_BOTH, SYMBOLS_ONLY}, "", "D"), Problem::RequiredClassRuledOutBySymbols, "D"},
        {With({8, CASE_BOTH, SYMBOLS_NONE}, digits, "D"), Problem::RequiredClassExcluded, "D"},
        {With({8, CASE_BOTH, SYMBOLS_REQUIRED}, symbols, ""), Problem::RequiredClassExcluded, "S"},
        {With({8, CASE_UPPER_ONLY, SYMBOLS_NONE}, upper, ""), Problem::NoFirstLetterLeft, ""},
        {With({8, CASE_BOTH, SYMBOLS_ONLY}, symbols, ""), Problem::NoSymbolLeft, ""},
        {With({1, CASE_BOTH, SYMBOLS_REQUIRED}, "", ""), Problem::TooFewPositions, "S", 2},
        {With({3, CASE_BOTH, SYMBOLS_REQUIRED}, "", "ULD"), Problem::TooFewPositions, "ULDS", 4},
        // The first position holds a letter: digit and symbol need two more.
        {With({2, CASE_BOTH, SYMBOLS_NONE}, "", "D"), Problem::None, ""},
        {With({2, CASE_BOTH, SYMBOLS_REQUIRED}, "", "D"), Problem::TooFewPositions, "DS", 3},
        // The settings' own refusals come first.
        {With({0, CASE_BOTH, SYMBOLS_NONE}, "", "ULDS"), Problem::LengthOutOfRange, ""},
        {With({8, 7, SYMBOLS_NONE}, "", ""), Problem::InvalidMode, ""},
        // Outside the alphabet an exclusion changes nothing.
        {With({1, CASE_UPPER_ONLY, SYMBOLS_NONE}, AllBut("Q") + " \\]\x7f\t", "U"), Problem::None,
         ""},
    };
    // All three fields are checked, so a verdict with the right problem but the wrong classes or
    // shortest length still fails.
    for (std::size_t i = 0; i < std::size(refusals); ++i) {
        const PolicyProblem problem = CheckPolicy(refusals[i].policy);
        EXPECT_EQ(problem.problem, refusals[i].problem) << "case " << i;
        EXPECT_EQ(problem.classes, SetOf(refusals[i].classes)) << "case " << i;
        EXPECT_EQ(problem.minLength, refusals[i].minLength) << "case " << i;
    }
}

TEST(PasswordPolicy, AddsNothingOnlyWithoutExclusionsOrExtraClasses)
{
    // Symbols required by the mode: requiring S adds nothing, while requiring a digit or excluding
    // an alphabet symbol does.
    const PasswordSettings required{16, CASE_BOTH, SYMBOLS_REQUIRED};
    EXPECT_TRUE(AddsNothing(With(required, "", "")));
    EXPECT_TRUE(AddsNothing(With(required, "", "S")));     // what the mode requires anyway
    EXPECT_TRUE(AddsNothing(With(required, " \\]", "")));  // outside the alphabet
    EXPECT_FALSE(AddsNothing(With(required, "~", "")));
    EXPECT_FALSE(AddsNothing(With(required, "", "D")));
    // With symbols only, a required symbol class is still reported as adding something, unlike the
    // required mode above.
    EXPECT_FALSE(AddsNothing(With({16, CASE_BOTH, SYMBOLS_ONLY}, "", "S")));
}

}  // namespace
}  // namespace tarvolin
