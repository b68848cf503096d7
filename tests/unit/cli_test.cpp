// The tarvolin command line, run in-process: options, messages, exit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "generator/alphabet.h"
#include "generator/password_generator.h"

namespace tarvolin::cli {
namespace {

class FailingSource final : public RandomSource {
protected:
    bool Fill(std::span<std::uint8_t>) override { return false; }
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> lines;
};

Outcome RunCli(const std::vector<std::string>& args, bool failingSource = false)
{
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> views(args.begin(), args.end());
    const RandomSourceFactory factory = [failingSource]() -> std::unique_ptr<RandomSource> {
        if (failingSource) {
            return std::make_unique<FailingSource>();
        }
        return std::make_unique<SystemRandomSource>();
    };
    Outcome outcome{Run(views, out, err, factory), out.str(), err.str(), {}};
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        outcome.lines.push_back(line);
    }
    return outcome;
}

std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Cli, DefaultsPrintOneEightCharacterPassword)
{
    const Outcome o = RunCli({});
    EXPECT_EQ(o.status, kExitOk);
    ASSERT_EQ(o.lines.size(), 1u);
    EXPECT_EQ(o.lines[0].size(), 8u);
    EXPECT_TRUE(IsLetter(o.lines[0][0]));
    for (const char c : o.lines[0]) {
        EXPECT_FALSE(IsSymbol(c)) << o.lines[0];
    }
    EXPECT_EQ(o.err, "");
}

struct ModeCase {
    std::vector<std::string> args;
    std::size_t length;
    bool (*valid)(const std::string&);
};

bool AllUpperOrDigit(const std::string& p)
{
    return IsUpper(p[0]) &&
           std::all_of(p.begin(), p.end(), [](char c) { return IsUpper(c) || IsDigit(c); });
}
bool HasLowerOnlyAndSymbol(const std::string& p)
{
    return IsLower(p[0]) && std::none_of(p.begin(), p.end(), IsUpper) &&
           std::any_of(p.begin(), p.end(), IsSymbol);
}
bool AllSymbols(const std::string& p)
{
    return std::all_of(p.begin(), p.end(), IsSymbol);
}

TEST(Cli, OptionsSelectEveryMode)
{
    const ModeCase cases[] = {
        {{"-l", "12", "-c", "upper"}, 12, AllUpperOrDigit},
        {{"--length=20", "--case=lower", "--symbols=required"}, 20, HasLowerOnlyAndSymbol},
        {{"-s", "only", "-l", "5"}, 5, AllSymbols},
        {{"--symbols", "only", "--length", "65535"}, 65535, AllSymbols},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Outcome o = RunCli(cases[i].args);
        ASSERT_EQ(o.status, kExitOk) << "case " << i << ": " << o.err;
        ASSERT_EQ(o.lines.size(), 1u) << "case " << i;
        EXPECT_EQ(o.lines[0].size(), cases[i].length) << "case " << i;
        EXPECT_TRUE(cases[i].valid(o.lines[0])) << "case " << i << ": " << o.lines[0];
    }
}

TEST(Cli, CountPrintsThatManyDistinctLines)
{
    const Outcome o = RunCli({"-n", "1000", "-l", "16"});
    ASSERT_EQ(o.status, kExitOk);
    ASSERT_EQ(o.lines.size(), 1000u);
    std::set<std::string> distinct(o.lines.begin(), o.lines.end());
    EXPECT_EQ(distinct.size(), 1000u);
}

TEST(Cli, SeedReproducesTheClassicSequenceAndWarns)
{
    const Outcome first = RunCli({"--seed", "12345", "-n", "3", "-s", "required"});
    const Outcome second = RunCli({"--seed=12345", "-n", "3", "-s", "required"});
    ASSERT_EQ(first.status, kExitOk);
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.err.find("--seed"), std::string::npos) << first.err;

    // One LCG seeded once for the whole run, not once per password.
    LcgRandomSource lcg(12345);
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        std::string password;
        ASSERT_EQ(GeneratePassword({8, CASE_BOTH, SYMBOLS_REQUIRED}, lcg, password), Problem::None);
        expected += password + "\n";
    }
    EXPECT_EQ(first.out, expected);
}

TEST(Cli, EntropyLineGoesToStandardError)
{
    const Outcome o = RunCli({"--entropy"});
    ASSERT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.err, "entropy: 47.38 bits, min-entropy: 47.38 bits\n");
    EXPECT_EQ(o.lines.size(), 1u);
}

TEST(Cli, SettingsFileStartsAndOptionsOverride)
{
    const auto full = WriteTempFile("tarvolin_cli_full.cfg", std::string("\x00\x0c\x00\x02", 4));
    Outcome o = RunCli({"--settings", full.string()});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 12u);
    EXPECT_TRUE(AllSymbols(o.lines[0])) << o.lines[0];

    o = RunCli({"--settings", full.string(), "-s", "none", "-c", "upper"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 12u);
    EXPECT_TRUE(AllUpperOrDigit(o.lines[0])) << o.lines[0];

    // A two-byte file holds only the length; the rest stay the defaults.
    const auto shortFile = WriteTempFile("tarvolin_cli_short.cfg", std::string("\x00\x05", 2));
    o = RunCli({"--settings", shortFile.string(), "--entropy"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 5u);
    EXPECT_EQ(o.err, "entropy: 29.52 bits, min-entropy: 29.52 bits\n");
    std::filesystem::remove(full);
    std::filesystem::remove(shortFile);
}

struct ErrorCase {
    std::vector<std::string> args;
    int status;
    const char* message;  // a part of standard error
};

TEST(Cli, ErrorsSayWhyAndPrintNothing)
{
    const ErrorCase cases[] = {
        {{"-l", "0"}, kExitUsage, "文字数は1から65535までの整数を入力してください。"},
        {{"-l", "65536"}, kExitUsage, "文字数は1から65535までの整数を入力してください。"},
        {{"-l", "-4"}, kExitUsage, "文字数は1から65535までの整数を入力してください。"},
        {{"-l", "8x"}, kExitUsage, "文字数は1から65535までの整数を入力してください。"},
        {{"-l", "1", "-s", "required"},
         kExitUsage,
         "記号を必ず入れるには、文字数を2以上にしてください。"},
        {{"-c", "title"}, kExitUsage, "--case"},
        {{"-s", "some"}, kExitUsage, "--symbols"},
        {{"-n", "0"}, kExitUsage, "--count"},
        {{"--seed", "4294967296"}, kExitUsage, "--seed"},
        {{"-l"}, kExitUsage, "-l"},
        {{"--bogus"}, kExitUsage, "--bogus"},
        {{"--entropy=yes"}, kExitUsage, "--entropy"},
        {{"--settings", "/no/such/dir/Tarvolin.CFG"}, kExitFailure, "/no/such/dir/Tarvolin.CFG"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Outcome o = RunCli(cases[i].args);
        EXPECT_EQ(o.status, cases[i].status) << "case " << i;
        EXPECT_EQ(o.out, "") << "case " << i;
        EXPECT_NE(o.err.find(cases[i].message), std::string::npos) << "case " << i << ": " << o.err;
    }
}

TEST(Cli, ASettingsFileWithARefusedRequestIsAUsageError)
{
    const auto file = WriteTempFile("tarvolin_cli_bad.cfg", std::string("\x00\x01\x02\x01", 4));
    const Outcome o = RunCli({"--settings", file.string()});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("記号を必ず入れるには"), std::string::npos) << o.err;
    std::filesystem::remove(file);
}

TEST(Cli, FailingRandomSourceProducesNoPassword)
{
    const Outcome o = RunCli({"-n", "5"}, true);
    EXPECT_EQ(o.status, kExitFailure);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("乱数を取得できませんでした。パスワードは作成されていません。"),
              std::string::npos)
        << o.err;
}

TEST(Cli, HelpAndVersion)
{
    Outcome o = RunCli({"--help"});
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_NE(o.out.find("--length"), std::string::npos);
    o = RunCli({"--version"});
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_EQ(o.out, "tarvolin 1.0.0.1\n");
}

}  // namespace
}  // namespace tarvolin::cli
