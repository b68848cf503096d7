// --min-entropy run in-process: the length it chooses for the classic
// options, policies and sites' rules, checked against runs of the same
// request at the length below with -l; its conflicts and bad values. The
// texts in both languages are in cli_messages_test.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "generator/random/random_source.h"
#include "tests/unit/cli_run.h"

namespace tarvolin::cli {
namespace {

test::Outcome RunCli(std::vector<std::string> args, std::vector<std::string> more = {})
{
    args.insert(args.end(), more.begin(), more.end());
    return test::RunCliWith(args, [] { return std::make_unique<SystemRandomSource>(); });
}

// The min-entropy --entropy printed; nothing without the line.
std::optional<double> MinEntropy(const std::string& err)
{
    double shannon = 0;
    double min = 0;
    if (std::sscanf(err.c_str(), "entropy: %lf bits, min-entropy: %lf bits", &shannon, &min) != 2) {
        return std::nullopt;
    }
    return min;
}

struct Chosen {
    std::vector<std::string> request;  // without --min-entropy
    const char* bits;
    std::uint32_t length;
};

TEST(CliMinEntropy, TheShortestLengthThatReachesTheTarget)
{
    const Chosen chosen[] = {
        // 52 first letters, then 62 characters: 65.24 bits at 11, 59.29 at 10.
        {{}, "64", 11},
        {{}, "0.5", 1},
        // Letters weigh twice here: at 8 the entropy is 40.51 bits but the
        // min-entropy 39.38, and the min-entropy decides.
        {{"-c", "upper"}, "40", 9},
        {{"-s", "only"}, "200", 41},
        {{"-x", "abcdefghij", "-B", "--require", "digit=2,symbol"}, "50", 9},
        // 16 characters give exactly 64 bits at 16.
        {{"--rules", "allowed: [0123456789abcdef]"}, "64", 16},
        // Below minlength no length is tried.
        {{"--rules",
          "minlength: 12; required: upper; required: digit; allowed: lower; "
          "max-consecutive: 2"},
         "30",
         12},
        {{"--rules",
          "required: upper; required: digit; required: [!#$]; allowed: lower; "
          "max-consecutive: 2"},
         "100",
         17},
        // 21 consonants: 80 bits need 18.2 of them.
        {{"--rules", "maxlength: 40; allowed: lower", "-x", "aeiou", "--require", "lower=3"},
         "80",
         19},
    };
    for (const Chosen& c : chosen) {
        SCOPED_TRACE(c.request.empty() ? std::string("defaults") : c.request.back());
        const test::Outcome o =
            RunCli(c.request, {"--min-entropy", c.bits, "--entropy", "-n", "3"});
        ASSERT_EQ(o.status, kExitOk) << o.err;
        ASSERT_EQ(o.lines.size(), 3u);
        for (const std::string& password : o.lines) {
            EXPECT_EQ(password.size(), c.length) << password;
        }
        const auto reached = MinEntropy(o.err);
        ASSERT_TRUE(reached) << o.err;
        EXPECT_GE(*reached + 0.005, std::stod(c.bits));
        // The same request one character shorter falls short, or has no
        // password (under minlength).
        const test::Outcome shorter =
            RunCli(c.request, {"-l", std::to_string(c.length - 1), "--entropy"});
        if (c.length > 1 && shorter.status == kExitOk) {
            const auto below = MinEntropy(shorter.err);
            ASSERT_TRUE(below) << shorter.err;
            EXPECT_LT(*below, std::stod(c.bits));
        }
    }
}

TEST(CliMinEntropy, KeepsTheSeededOutputAndTheSettingsFile)
{
    // The seeded classic steps at the chosen length give what -l gives.
    const test::Outcome seeded = RunCli({"--seed", "5", "--min-entropy", "64", "-n", "4"});
    ASSERT_EQ(seeded.status, kExitOk) << seeded.err;
    EXPECT_EQ(seeded.out, RunCli({"--seed", "5", "-l", "11", "-n", "4"}).out);

    // The file's case counts; its length (20) gives way to the target. Lower
    // case folds the capitals, so a letter weighs twice: 26 first letters,
    // then 2 in 62 for the likeliest later one, reach 30 bits at 7.
    const auto file = std::filesystem::temp_directory_path() / "tarvolin_cli_min_entropy.cfg";
    std::ofstream(file, std::ios::binary) << std::string("\x00\x14\x01\x00", 4);
    const test::Outcome o =
        RunCli({"--settings", file.string(), "--min-entropy", "30", "-n", "20"});
    std::filesystem::remove(file);
    ASSERT_EQ(o.status, kExitOk) << o.err;
    for (const std::string& p : o.lines) {
        EXPECT_EQ(p.size(), 7u) << p;
        EXPECT_EQ(p.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos)
            << p;
    }
}

struct Refused {
    std::vector<std::string> args;
    const char* message;  // the first line of standard error
};

// One number, however it is written: the same length, the same passwords.
TEST(CliMinEntropy, ExponentNotationIsTheSameNumber)
{
    const auto run = [](const char* bits) {
        return RunCli({"--seed", "3", "-n", "2"}, {"--min-entropy", bits});
    };
    const test::Outcome plain = run("100");
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    for (const char* same : {"1e2", "1E+2", "100.0", "1000e-1", "0.1e3"}) {
        SCOPED_TRACE(same);
        const test::Outcome o = run(same);
        EXPECT_EQ(o.status, kExitOk) << o.err;
        EXPECT_EQ(o.out, plain.out);
    }
}

TEST(CliMinEntropy, RefusalsAreUsageErrorsThatPrintNothing)
{
    const char* const bad = "--min-entropy takes a positive number of bits, as in 64 or 80.5.";
    const char* const withLength =
        "--min-entropy and --length cannot be given together: --min-entropy chooses the length.";
    const Refused refused[] = {
        {{"--min-entropy", ""}, bad},
        {{"--min-entropy", "0"}, bad},
        {{"--min-entropy", "0.0"}, bad},
        {{"--min-entropy", "-8"}, bad},
        {{"--min-entropy", "+8"}, bad},
        {{"--min-entropy", " 8"}, bad},
        {{"--min-entropy", "8 "}, bad},
        {{"--min-entropy", "."}, bad},
        {{"--min-entropy", "1.2.3"}, bad},
        {{"--min-entropy", "1e"}, bad},
        {{"--min-entropy", "1e+"}, bad},
        {{"--min-entropy", "e3"}, bad},
        {{"--min-entropy", "1e20"}, bad},
        {{"--min-entropy", "0x40"}, bad},
        {{"--min-entropy", "inf"}, bad},
        {{"--min-entropy", "nan"}, bad},
        {{"--min-entropy", "64bits"}, bad},
        // Beyond any length's reach, and beyond what the reading holds.
        {{"--min-entropy", std::string(400, '9')}, bad},
        {{"--min-entropy", "64", "-l", "8"}, withLength},
        {{"-l", "8", "--rules", "allowed: lower", "--min-entropy", "64"}, withLength},
        // What conflicts whatever the length is said as before.
        {{"-c", "upper", "--require", "lower", "--min-entropy", "64"},
         "Requiring lower case letters conflicts with --case upper."},
        {{"--rules", "minlength: 20; maxlength: 10", "--min-entropy", "64"},
         "The rules' minlength (20) is above their maxlength (10)."},
        // A request with no password at any length says so at the longest.
        {{"--rules", "allowed: [a]; max-consecutive: 1; minlength: 2", "--min-entropy", "1"},
         "No password of 1024 characters meets the rules."},
        // The most is at the longest length, or at the first that gives it.
        {{"--rules", "maxlength: 10; allowed: lower", "--min-entropy", "47.01"},
         "No length that the rules allow reaches --min-entropy 47.01: the most is 47.00 bits, "
         "with 10 characters."},
        {{"--rules", "allowed: [ab]; max-consecutive: 1", "--min-entropy", "2"},
         "No length that the rules allow reaches --min-entropy 2: the most is 1.00 bits, with 1 "
         "character."},
        {{"-s", "only", "-x", "!\"#$%&'()*+,-./:;<=>?@[^_`{|}", "--min-entropy", "0.1"},
         "No length reaches --min-entropy 0.1: the most is 0.00 bits, with 1 character."},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.args.back());
        const test::Outcome o = RunCli(r.args);
        EXPECT_EQ(o.status, kExitUsage);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.substr(0, o.err.find('\n')), "tarvolin: " + std::string(r.message));
    }
}

}  // namespace
}  // namespace tarvolin::cli
