// The command line's policy options, run in-process: what they produce,
// how they combine, and the refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_app.h"
#include "generator/policy/alphabet.h"
#include "tests/unit/cli_run.h"

namespace tarvolin::cli {
namespace {

// The system source, counting its refills so that a refusal can be seen to
// draw nothing.
class CountedSystemSource final : public RandomSource {
public:
    // Holds a reference to the caller's counter, so that counter must outlive this source.
    explicit CountedSystemSource(int& fills) : fills_(fills) {}

protected:
    // Counts one refill per block, not per byte, then copies the system source's bytes in one at a
    // time; the first byte it cannot get ends the refill with false, leaving the rest of the block
    // unwritten.
    bool Fill(std::span<std::uint8_t> block) override
    {
        ++fills_;
        for (auto& b : block) {
            const auto byte = system_.NextByte();
            if (!byte) {
                return false;
            }
            b = *byte;
        }
        return true;
    }

private:
    SystemRandomSource system_;
    int& fills_;
};

// What the run printed, and how many times it refilled from the system.
struct Outcome : test::Outcome {
    // How many times Fill ran during the run; 0 means the run drew nothing from the system.
    int fills;
};

// Each call starts a new counter at 0 and hands RunCliWith a factory whose sources all add to it
// by reference, so the count copied after the run covers every source that run made.
Outcome RunCli(const std::vector<std::string>& args)
{
    int fills = 0;
    test::Outcome run =
        test::RunCliWith(args, [&fills] { return std::make_unique<CountedSystemSource>(fills); });
    return {std::move(run), fills};
}

// False for an empty password, since std::any_of then has no character to test.
bool HasAny(const std::string& password, bool (*is)(char))
{
    return std::any_of(password.begin(), password.end(), is);
}

// Exclusions given twice, once short and once long, must both apply on top of the look-alikes -B
// removes; 300 passwords of 40 characters make a surviving excluded character very likely to show.
TEST(CliPolicy, ExclusionsAddUpAndLookAlikesGo)
{
    const Outcome o =
        RunCli({"-l", "40", "-s", "required", "-n", "300", "-x", "abc", "--exclude=XYZ", "-B"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ASSERT_EQ(o.lines.size(), 300u);
    for (const std::string& p : o.lines) {
        ASSERT_EQ(p.size(), 40u);
        // The set is the union of both -x values and the six look-alikes that --help lists.
        EXPECT_EQ(p.find_first_of("abcXYZ0O1Il|"), std::string::npos) << p;
        // With -s required a symbol must occur, yet the first character is still expected to be a
        // letter.
        EXPECT_TRUE(IsLetter(p[0])) << p;
        EXPECT_TRUE(HasAny(p, IsSymbol)) << p;
    }
}

// At length 4 the four required classes fill every place, so each password is one character of
// each class in some order; 500 passwords make a missing class likely to show.
TEST(CliPolicy, RequiredClassesOccurInEveryPassword)
{
    const Outcome o = RunCli({"-l", "4", "--require", "upper,lower,digit,symbol", "-n", "500"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ASSERT_EQ(o.lines.size(), 500u);
    for (const std::string& p : o.lines) {
        EXPECT_TRUE(HasAny(p, IsUpper) && HasAny(p, IsLower) && HasAny(p, IsDigit) &&
                    HasAny(p, IsSymbol))
            << p;
    }
}

// Seeded runs compare exactly: characters outside the alphabet, and
// requiring the symbol that -s required requires anyway, change nothing.
TEST(CliPolicy, WhatChangesNothingGivesTheSameSeededOutput)
{
    // The baseline that each variant below must reproduce exactly.
    const Outcome plain = RunCli({"--seed", "5", "-s", "required", "-n", "4", "-l", "12"});
    // Case 0 excludes a space, a backslash, a bracket and a tab; cases 1 and 2 ask for the symbol
    // through --require alone and alongside -s required.
    const std::vector<std::vector<std::string>> same = {
        {"--seed", "5", "-s", "required", "-n", "4", "-l", "12", "-x", " \\]\t"},
        {"--seed", "5", "--require", "symbol", "-n", "4", "-l", "12"},
        {"--seed", "5", "-s", "required", "--require=symbol", "-n", "4", "-l", "12"},
    };
    ASSERT_EQ(plain.status, kExitOk);
    for (std::size_t i = 0; i < same.size(); ++i) {
        const Outcome o = RunCli(same[i]);
        // Only stdout is compared; stderr is printed just to explain a mismatch.
        EXPECT_EQ(o.out, plain.out) << "case " << i << ": " << o.err;
    }
}

// The same seed must give the same output without asking the system source for a single block, and
// a different seed must change the output, so the seed does reach the generator.
TEST(CliPolicy, SeededPolicyRunsRepeatAndDoNotTouchTheSystemSource)
{
    const std::vector<std::string> args = {"--seed", "77", "-B", "--require", "digit", "-n", "5"};
    const Outcome first = RunCli(args);
    const Outcome second = RunCli(args);
    ASSERT_EQ(first.status, kExitOk) << first.err;
    EXPECT_EQ(first.out, second.out);
    // Only the first run's count is checked; the second run has its own counter.
    EXPECT_EQ(first.fills, 0);
    EXPECT_EQ(first.lines.size(), 5u);
    const Outcome other = RunCli({"--seed", "78", "-B", "--require", "digit", "-n", "5"});
    EXPECT_NE(first.out, other.out);
}

// The figures are read from stderr, where --entropy writes its line; entropy equal to min-entropy
// in every expected line means each policy's passwords are uniformly distributed.
TEST(CliPolicy, EntropyIsThePolicysDistribution)
{
    struct Figure {
        std::vector<std::string> args;
        const char* line;
    };
    // Computed apart, by inclusion and exclusion over the missing classes.
    const Figure figures[] = {
        {{"-B", "--entropy"}, "entropy: 46.44 bits, min-entropy: 46.44 bits\n"},
        {{"-l", "12", "--require", "upper,lower,digit,symbol", "--entropy"},
         "entropy: 76.91 bits, min-entropy: 76.91 bits\n"},
        {{"-B", "-l", "16", "--require", "symbol,digit", "--require", "upper,lower", "--entropy"},
         "entropy: 101.61 bits, min-entropy: 101.61 bits\n"},
        // Only a0! and a!0 are left.
        {{"-l", "3", "--require", "lower,digit,symbol", "-x", "bcdefghijklmnopqrstuvwxyz123456789",
          "-x", "\"#$%&'()*+,-./:;<=>?@[^_`{|}~", "--entropy"},
         "entropy: 1.00 bits, min-entropy: 1.00 bits\n"},
    };
    // Each figure is compared with the whole of stderr, so the run may write nothing else there.
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const Outcome o = RunCli(figures[i].args);
        EXPECT_EQ(o.status, kExitOk) << "case " << i;
        EXPECT_EQ(o.err, figures[i].line) << "case " << i;
    }
}

TEST(CliPolicy, CombinesWithASettingsFile)
{
    // Length 10, lower case, symbols required.
    const auto file = std::filesystem::temp_directory_path() / "tarvolin_cli_policy.cfg";
    // Written in binary mode so the four bytes reach the file unchanged; the temporary stream is
    // flushed and closed at the end of this statement, before the command line reads it.
    std::ofstream(file, std::ios::binary) << std::string("\x00\x0a\x01\x01", 4);
    const Outcome o =
        RunCli({"--settings", file.string(), "--require", "digit", "-x", "!", "-n", "50"});
    // Removed before the assertions, since a failed ASSERT returns from the test and would leave
    // the file in the temporary directory.
    std::filesystem::remove(file);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    for (const std::string& p : o.lines) {
        EXPECT_EQ(p.size(), 10u);
        EXPECT_FALSE(HasAny(p, IsUpper)) << p;
        // The digit comes from --require and the symbol from the file; excluding '!' leaves the
        // other symbols to satisfy it.
        EXPECT_TRUE(HasAny(p, IsDigit) && HasAny(p, IsSymbol)) << p;
        EXPECT_EQ(p.find('!'), std::string::npos) << p;
    }
}

// An argument list and a substring that the error output must contain.
struct Refused {
    std::vector<std::string> args;
    const char* message;
};

// Every refusal exits with the usage status, prints no password and never refills from the system,
// so conflicts are found before any randomness is drawn. The expected lengths leave room for a
// letter first: one required digit at length 1 asks for 2, three digits ask for 4, while four
// classes fit in 4 because a letter class can take the first place.
TEST(CliPolicy, RefusalsSayWhichPartConflictsAndDrawNothing)
{
    const Refused refused[] = {
        {{"-c", "upper", "--require", "lower"},
         "Requiring lower case letters conflicts with --case upper."},
        {{"-s", "none", "--require", "symbol"}, "Requiring symbols conflicts with --symbols none."},
        {{"-s", "only", "--require", "digit,symbol"},
         "Requiring digits conflicts with --symbols only."},
        {{"-x", "0123456789", "--require", "digit"},
         "The settings require digits, but all of them are excluded."},
        {{"-l", "3", "--require", "upper,lower,digit,symbol"},
         "To require 1 upper case letter, 1 lower case letter, 1 digit and 1 symbol, make the "
         "length at least 4."},
        {{"-l", "1", "--require", "digit"}, "To require 1 digit, make the length at least 2."},
        // A class given twice keeps its largest count.
        {{"-l", "3", "--require", "digit=3,digit"},
         "To require 3 digits, make the length at least 4."},
        {{"-l", "3", "--require", "digit=3", "--require", "digit"},
         "To require 3 digits, make the length at least 4."},
        {{"-c", "lower", "-x", "abcdefghijklmnopqrstuvwxyz"},
         "Every letter that may come first is excluded."},
        {{"-s", "only", "-x", "!\"#$%&'()*+,-./:;<=>?@[^_`{|}~"}, "Every symbol is excluded."},
    };
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const Outcome o = RunCli(refused[i].args);
        EXPECT_EQ(o.status, kExitUsage) << "case " << i;
        EXPECT_EQ(o.out, "") << "case " << i;
        EXPECT_EQ(o.fills, 0) << "case " << i;
        // Matched as a substring, so text around the message may change freely.
        EXPECT_NE(o.err.find(refused[i].message), std::string::npos)
            << "case " << i << ": " << o.err;
    }
}

// Malformed values and options missing their value are refused the same way, with the usage status
// and nothing on stdout; the last three only need the option's name somewhere in the error text.
TEST(CliPolicy, BadValuesAreUsageErrors)
{
    const Refused bad[] = {
        {{"-x", "abcé"}, "for --exclude: it takes ASCII characters only."},
        {{"--require", "upper,,digit"}, "Invalid value 'upper,,digit' for --require: it takes"},
        {{"--require", "Upper"}, "Invalid value 'Upper' for --require: it takes"},
        {{"--require", ""}, "Invalid value '' for --require: it takes"},
        {{"--require"}, "--require"},
        {{"-x"}, "-x"},
        {{"--no-ambiguous=yes"}, "--no-ambiguous"},
    };
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        const Outcome o = RunCli(bad[i].args);
        EXPECT_EQ(o.status, kExitUsage) << "case " << i;
        EXPECT_EQ(o.out, "") << "case " << i;
        EXPECT_NE(o.err.find(bad[i].message), std::string::npos) << "case " << i << ": " << o.err;
    }
}

TEST(CliPolicy, HelpNamesTheOptionsAndTheLookAlikes)
{
    const Outcome o = RunCli({"--help"});
    ASSERT_EQ(o.status, kExitOk);
    // Each part is looked up in stdout; the look-alikes must appear spaced exactly as written.
    for (const char* part : {"--exclude", "--no-ambiguous", "0 O 1 I l |", "--require"}) {
        EXPECT_NE(o.out.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace tarvolin::cli
