// The tarvolin command line, run in-process: options, messages, exit codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "cli/crt_output_buffer.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "cli/fd_output_buffer.h"
#endif

#include "cli/cli_app.h"
#include "cli/options.h"
#include "cli/reader_aware_buffer.h"
#include "generator/policy/alphabet.h"
#include "generator/classic/classic_generator.h"
#include "orva_version.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"

namespace tarvolin::cli {
namespace {

using test::Outcome;
using test::RunCliWith;

// Runs the command line in-process through RunCliWith, giving it a factory that yields a
// test::FailingSource when failingSource is set and a SystemRandomSource otherwise; the flag is
// captured by value, so the factory does not depend on the caller's argument.
Outcome RunCli(const std::vector<std::string>& args, bool failingSource = false)
{
    return RunCliWith(args, [failingSource]() -> std::unique_ptr<RandomSource> {
        if (failingSource) {
            return std::make_unique<test::FailingSource>();
        }
        return std::make_unique<SystemRandomSource>();
    });
}

std::filesystem::path WriteTempFile(const std::string& name, const std::string& bytes)
{
    // The fixed name under the temporary directory means a later run overwrites the file, and each
    // test removes the files it wrote.
    const auto path = std::filesystem::temp_directory_path() / name;
    // The temporary stream is written in binary, so no newline is translated, and it is flushed
    // and closed at the end of this statement, before the path reaches the command line.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(Cli, DefaultsPrintOneEightCharacterPassword)
{
    // With no options the test expects exactly one line of eight characters, a letter first, no
    // symbol anywhere and nothing on standard error.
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

// One option set to try: the arguments, the length the single printed line must have, and a check
// over that line.
struct ModeCase {
    std::vector<std::string> args;
    std::size_t length;
    bool (*valid)(const std::string&);
};

bool AllUpperOrDigit(const std::string& p)
{
    // Reads p[0], so the check needs a non-empty line; all other characters must be upper case or
    // digits.
    return IsUpper(p[0]) &&
           std::all_of(p.begin(), p.end(), [](char c) { return IsUpper(c) || IsDigit(c); });
}
bool HasLowerOnlyAndSymbol(const std::string& p)
{
    // A lower-case first character, no upper case anywhere and at least one symbol, which is what
    // --symbols=required must add.
    return IsLower(p[0]) && std::none_of(p.begin(), p.end(), IsUpper) &&
           std::any_of(p.begin(), p.end(), IsSymbol);
}
bool AllSymbols(const std::string& p)
{
    // std::all_of is true on an empty range, so this alone does not rule out an empty line; the
    // length check beside it does.
    return std::all_of(p.begin(), p.end(), IsSymbol);
}

TEST(Cli, OptionsSelectEveryMode)
{
    // The cases mix short options, "--name=value" and "--name value" forms; 65535 is the top of
    // the length range the error table refuses one past.
    const ModeCase cases[] = {
        {{"-l", "12", "-c", "upper"}, 12, AllUpperOrDigit},
        {{"--length=20", "--case=lower", "--symbols=required"}, 20, HasLowerOnlyAndSymbol},
        {{"-s", "only", "-l", "5"}, 5, AllSymbols},
        {{"--symbols", "only", "--length", "65535"}, 65535, AllSymbols},
    };
    // The index goes into each failure message so that a broken case can be told from the others.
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
    // A std::set drops repeats, so 1000 entries from 1000 lines of 16 characters means no password
    // came out twice.
    std::set<std::string> distinct(o.lines.begin(), o.lines.end());
    EXPECT_EQ(distinct.size(), 1000u);
}

TEST(Cli, SeedReproducesTheClassicSequenceAndWarns)
{
    const Outcome first = RunCli({"--seed", "12345", "-n", "3", "-s", "required"});
    // The two runs differ only in "--seed 12345" against "--seed=12345", so equal output shows
    // both forms give the same seed.
    const Outcome second = RunCli({"--seed=12345", "-n", "3", "-s", "required"});
    ASSERT_EQ(first.status, kExitOk);
    EXPECT_EQ(first.out, second.out);
    EXPECT_NE(first.err.find("--seed"), std::string::npos) << first.err;

    // One LCG seeded once for the whole run, not once per password.
    LcgRandomSource lcg(12345);
    // The expected text is rebuilt with the default length of 8 and both cases, drawing three
    // passwords one after another from the same lcg, each followed by a newline.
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
    // The figure is exact text on standard error, while standard output still holds the one
    // password.
    EXPECT_EQ(o.err, "entropy: 47.38 bits, min-entropy: 47.38 bits\n");
    EXPECT_EQ(o.lines.size(), 1u);
}

TEST(Cli, SettingsFileStartsAndOptionsOverride)
{
    const auto full = WriteTempFile("tarvolin_cli_full.cfg", std::string("\x00\x0c\x00\x02", 4));
    // A settings file alone sets the starting values; the test expects a 12-character all-symbol
    // password from this one.
    Outcome o = RunCli({"--settings", full.string()});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 12u);
    EXPECT_TRUE(AllSymbols(o.lines[0])) << o.lines[0];

    // Options after --settings replace only what they name: symbols and case change here while the
    // length of 12 from the file stays.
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

// The message is a piece searched for in standard error, not the whole of it.
struct ErrorCase {
    std::vector<std::string> args;
    int status;
    const char* message;  // a part of standard error
};

TEST(Cli, ErrorsSayWhyAndPrintNothing)
{
    // Each value outside its range is refused with a usage status: 0 and 65536 for the length, 0
    // and 18446744073709551616 for the count, 4294967296 for the seed; an unreadable settings path
    // is a failure status instead.
    const ErrorCase cases[] = {
        {{"-l", "0"}, kExitUsage, "'0' for --length: it takes a whole number from 1 to 65535."},
        {{"-l", "65536"},
         kExitUsage,
         "'65536' for --length: it takes a whole number from 1 to 65535."},
        {{"-l", "-4"}, kExitUsage, "'-4' for --length: it takes a whole number from 1 to 65535."},
        {{"-l", "8x"}, kExitUsage, "'8x' for --length: it takes a whole number from 1 to 65535."},
        {{"-l", "1", "-s", "required"},
         kExitUsage,
         "To require 1 symbol, make the length at least 2."},
        {{"-c", "title"}, kExitUsage, "--case"},
        {{"-s", "some"}, kExitUsage, "--symbols"},
        {{"-n", "0"}, kExitUsage, "--count"},
        {{"-n", "18446744073709551616"},
         kExitUsage,
         "for --count: it takes a whole number from 1 to 18446744073709551615."},
        {{"--seed", "4294967296"}, kExitUsage, "--seed"},
        {{"-l"}, kExitUsage, "-l"},
        {{"--bogus"}, kExitUsage, "--bogus"},
        {{"--entropy=yes"}, kExitUsage, "--entropy"},
        {{"--settings", "/no/such/dir/Tarvolin.CFG"}, kExitFailure, "/no/such/dir/Tarvolin.CFG"},
    };
    // Every refusal must leave standard output empty, so nothing is printed before the arguments
    // are checked.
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
    // Values from a settings file are held to the same rules as options, so a request that needs a
    // longer length is a usage error here too.
    const Outcome o = RunCli({"--settings", file.string()});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("make the length at least 2"), std::string::npos) << o.err;
    std::filesystem::remove(file);
}

TEST(Cli, FailingRandomSourceProducesNoPassword)
{
    // When the source cannot give random numbers the run exits with a failure status, writes no
    // password and prints one fixed line.
    const Outcome o = RunCli({"-n", "5"}, true);
    EXPECT_EQ(o.status, kExitFailure);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tarvolin: Could not get random numbers. No password was made.\n");
}

TEST(Cli, HelpAndVersion)
{
    // Help goes to standard output with a success status.
    Outcome o = RunCli({"--help"});
    EXPECT_EQ(o.status, kExitOk);
    EXPECT_NE(o.out.find("--length"), std::string::npos);
    o = RunCli({"--version"});
    EXPECT_EQ(o.status, kExitOk);
    // The version text is built from orva::kVersion and orva::kCopyright followed by the license
    // line.
    EXPECT_EQ(o.out, "tarvolin " + std::string(orva::kVersion) + "\n" +
                         std::string(orva::kCopyright) + "\n" +
                         "MIT License: free to use, copy, change and share; no warranty.\n");
}

using ListedOption = std::tuple<std::string, std::string, bool>;  // long, short, takes a value

// "  -l, --length N   ..." or "      --seed N   ...": a metavariable after the
// name says that the option takes a value. Nothing for the other lines.
std::optional<ListedOption> OptionOfHelpLine(std::string_view line)
{
    // A short option line starts "  -l, ", so columns 2 and 3 hold the short name and columns 4
    // and 5 hold ", ".
    std::string shortName;
    if (line.starts_with("  -") && line.substr(4, 2) == ", ") {
        shortName = line.substr(2, 2);
    } else if (!line.starts_with("      --")) {
        return std::nullopt;
    }
    // Both forms put the long name at column 6, so what is left starts at "--".
    line.remove_prefix(6);
    const std::size_t end = line.find(' ');
    // For "--length N   ..." end is 8 and line[9] is 'N', so it takes a value; for "--entropy
    // ..." line[10] is a blank, so it takes none; with no blank at all, end is npos and the whole
    // rest is the name.
    const bool takesValue =
        end != std::string_view::npos && end + 1 < line.size() && line[end + 1] != ' ';
    return ListedOption{std::string(line.substr(0, end)), shortName, takesValue};
}

TEST(Cli, HelpListsExactlyTheOptionsOfTheTableInItsOrder)
{
    const Outcome o = RunCli({"--help"});
    ASSERT_EQ(o.status, kExitOk);
    std::vector<ListedOption> help;
    // Lines that match neither form, such as headings and wrapped text, are skipped.
    for (const std::string& line : o.lines) {
        if (const auto listed = OptionOfHelpLine(line)) {
            help.push_back(*listed);
        }
    }
    std::vector<ListedOption> table;
    for (const OptionDef& option : OptionTable()) {
        table.emplace_back(option.longName, option.shortName, option.TakesValue());
    }
    // Tuple equality over the two vectors checks names, short names, value flags and order all at
    // once.
    EXPECT_EQ(help, table);
    // The range it states is the one the parser enforces.
    const std::string range = std::to_string(kMinLength) + " to " + std::to_string(kMaxLength);
    EXPECT_NE(o.out.find("length in characters (" + range), std::string::npos) << o.out;
}

// Paths that name something other than a regular file, each of which a plain
// read would block on, read without end, or take as an empty file. The ones
// that must be made exist while the object lives.
class NonRegularFiles {
public:
#ifdef _WIN32
    NonRegularFiles()
    {
        // A pipe whose server never writes: a read from it waits forever.
        const std::wstring name =
            L"\\\\.\\pipe\\tarvolin_cli_test_" + std::to_wstring(GetCurrentProcessId());
        // The process ID in the pipe name keeps test processes running at the same time from
        // clashing; the handle must stay open, or the name is gone.
        pipe_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                 4096, 4096, 0, nullptr);
        // NUL, the console, a directory and the pipe: none of them is a regular file.
        paths_ = {"NUL", "CON", std::filesystem::temp_directory_path().string(),
                  std::filesystem::path(name).string()};
    }
    ~NonRegularFiles()
    {
        // Closing the handle removes the pipe's name.
        CloseHandle(pipe_);
    }
    bool ready() const
    {
        // CreateNamedPipeW gives INVALID_HANDLE_VALUE on failure.
        return pipe_ != INVALID_HANDLE_VALUE;
    }
#else
    NonRegularFiles() : fifo_(std::filesystem::temp_directory_path() / "tarvolin_cli_test.fifo")
    {
        // mkfifo fails on a path that already exists, so a leftover from an earlier run is removed
        // first.
        std::filesystem::remove(fifo_);
        // Without a writer, opening a FIFO for reading waits forever.
        made_ = ::mkfifo(fifo_.c_str(), 0600) == 0;
        // /dev/zero and /dev/urandom never end, /dev/null reads as empty, and the directory cannot
        // be read as a file.
        paths_ = {fifo_.string(), "/dev/zero", "/dev/urandom", "/dev/null",
                  std::filesystem::temp_directory_path().string()};
    }
    ~NonRegularFiles()
    {
        std::filesystem::remove(fifo_);
    }
    bool ready() const
    {
        return made_;
    }
#endif
    // The destructor closes the pipe or removes the FIFO, so a copy would do that twice.
    NonRegularFiles(const NonRegularFiles&) = delete;
    NonRegularFiles& operator=(const NonRegularFiles&) = delete;
    const std::vector<std::string>& paths() const
    {
        return paths_;
    }

private:
#ifdef _WIN32
    HANDLE pipe_;
#else
    std::filesystem::path fifo_;
    // Stays false unless mkfifo returned 0.
    bool made_ = false;
#endif
    std::vector<std::string> paths_;
};

TEST(Cli, SettingsFromAnythingButARegularFileAreRefusedWithoutBlocking)
{
    const NonRegularFiles files;
    // Without the FIFO or pipe, the blocking case would not be tried at all.
    ASSERT_TRUE(files.ready());
    for (const std::string& path : files.paths()) {
        // The test finishing at all shows that the check on the path comes before any read that
        // could wait.
        const Outcome o = RunCli({"--settings", path});
        EXPECT_EQ(o.status, kExitFailure) << path;
        EXPECT_EQ(o.out, "") << path;
        EXPECT_EQ(o.err,
                  "tarvolin: Could not read the settings file " + path + ": not a regular file.\n")
            << path;
    }
}

TEST(Cli, SettingsFileFailuresSayWhy)
{
    const auto dir = std::filesystem::temp_directory_path() / "tarvolin_cli_reasons";
    // Clearing leftovers first lets create_directories and create_symlink succeed on a second run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "Tarvolin.CFG";
    // A valid four-byte settings file, used below as a parent directory that is not one.
    std::ofstream(file, std::ios::binary) << std::string("\x00\x08\x02\x00", 4);
    struct Case {
        std::filesystem::path path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {dir / "missing.cfg", "no such file"},
        {dir / "missing" / "Tarvolin.CFG", "no such file"},
        {dir, "not a regular file"},
    };
#ifndef _WIN32
    // A regular file used as a folder; the message expected for it is "no such file".
    cases.push_back({file / "Tarvolin.CFG", "no such file"});  // a file taken as a folder
    // The link named loop points to "loop" in its own directory, that is, to itself, so opening it
    // never ends in a file.
    std::filesystem::create_symlink("loop", dir / "loop");
    cases.push_back({dir / "loop", "too many levels of symbolic links"});
    // Root reads a file whatever its mode, so the refusal can only be seen
    // by another user.
    if (geteuid() != 0) {
        const auto locked = dir / "locked.cfg";
        std::ofstream(locked) << "x";
        // With no permissions left, opening the file for reading is refused to any user but root.
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({locked, "permission denied"});
    }
#endif
    // Each case must give a failure status, empty output and the exact reason after the path.
    for (const Case& c : cases) {
        const std::string path = c.path.string();
        const Outcome o = RunCli({"--settings", path});
        EXPECT_EQ(o.status, kExitFailure) << path;
        EXPECT_EQ(o.out, "") << path;
        EXPECT_EQ(o.err,
                  "tarvolin: Could not read the settings file " + path + ": " + c.reason + ".\n")
            << path;
    }
    // remove_all also takes the link and the locked file.
    std::filesystem::remove_all(dir);
}

TEST(Cli, ArgumentsAndPathsAreQuotedWithWhatCannotBePrintedAsCodes)
{
    // The "--\xc2\x9b" literal is split before "31m" because a hex escape would otherwise take the
    // digits 3 and 1 into itself.
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--\x1b[31mred"}, "tarvolin: Unknown option: --\\e[31mred\n"},
        {{"--a\tb\x7f\\"}, "tarvolin: Unknown option: --a\\tb\\x7F\\\n"},
        {{"--\xff\xc3"}, "tarvolin: Unknown option: --\\xFF\\xC3\n"},
        {{"--\xc2\x9b"
          "31m"},
         "tarvolin: Unknown option: --U+009B31m\n"},
        {{"--settings", "no-such-\x1b\n"},
         "tarvolin: Could not read the settings file no-such-\\e\\n: no such file.\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunCli(c.args);
        // Only the start of standard error is compared, so that text after the quoted argument
        // does not matter here.
        EXPECT_EQ(o.err.substr(0, std::string_view(c.err).size()), c.err) << o.err;
    }
}

TEST(Cli, SettingsFileBytesPastTheFourthAreIgnoredAndAnEmptyFileKeepsTheDefaults)
{
    const auto empty = WriteTempFile("tarvolin_cli_empty.cfg", "");
    // An empty file changes nothing: eight characters and the same entropy figure as a run with no
    // file.
    Outcome o = RunCli({"--settings", empty.string(), "--entropy"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 8u);
    EXPECT_EQ(o.err, "entropy: 47.38 bits, min-entropy: 47.38 bits\n");

    const auto longer =
        WriteTempFile("tarvolin_cli_long.cfg", std::string("\x00\x0c\x01\x02\x00\x05\xff", 7));
    o = RunCli({"--settings", longer.string()});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 12u);
    EXPECT_TRUE(AllSymbols(o.lines[0])) << o.lines[0];
    std::filesystem::remove(empty);
    std::filesystem::remove(longer);
}

TEST(Cli, ASourceFailingMidRunSaysHowManyPasswordsWereWritten)
{
    // Two blocks of bytes, then the source fails part-way through the run.
    const Outcome o = RunCliWith({"-n", "100000", "-l", "8"},
                                 [] { return std::make_unique<test::SeededSource>(7, 2); });
    // The run fails, but the passwords already written stay, each whole at eight characters.
    EXPECT_EQ(o.status, kExitFailure);
    ASSERT_GT(o.lines.size(), 0u);
    ASSERT_LT(o.lines.size(), 100000u);
    for (const auto& line : o.lines) {
        EXPECT_EQ(line.size(), 8u) << line;
    }
    // The count in the message must equal the number of lines that reached standard output.
    EXPECT_EQ(o.err, "tarvolin: Could not get random numbers; stopped after writing " +
                         std::to_string(o.lines.size()) + " passwords.\n");
}

// Standard output that takes no byte, like a full disk or a closed descriptor.
class FullBuffer final : public std::streambuf {};

// A pipe whose reader has gone.
class ReaderGoneBuffer final : public ReaderAwareBuffer {
public:
    // Says its reader is gone and that nothing got through.
    bool ReaderGone() const override { return true; }
    std::uint64_t BytesWritten() const override { return 0; }
};

TEST(Cli, AWriteFailingPartWaySaysHowManyWholePasswordsGotOut)
{
    const struct {
        std::size_t room;
        const char* message;
    } cases[] = {
        {0, "tarvolin: Could not write to standard output: No space left on device.\n"},
        {8, "tarvolin: Could not write to standard output: No space left on device.\n"},
        {90000,
         "tarvolin: Could not write to standard output: No space left on device; stopped after "
         "writing 10000 whole passwords.\n"},
    };
    for (const auto& c : cases) {
        // A new buffer for each case, with room for exactly c.room bytes.
        test::FillingBuffer filling(c.room);
        const Outcome o = RunCliWith(
            {"-n", "20000", "-l", "8"}, [] { return std::make_unique<SystemRandomSource>(); },
            &filling);
        EXPECT_EQ(o.status, kExitFailure) << c.room;
        EXPECT_EQ(o.err, c.message) << c.room;
        // The buffer is filled to the last byte before the write fails.
        EXPECT_EQ(filling.BytesWritten(), c.room) << c.room;
    }
}

TEST(Cli, OutOfMemoryIsAMessageAndNoOutput)
{
    // Both the plain generator and the --rules path must turn the source's failure into the same
    // message with no output.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-n", "3"},
          {"--rules", "required: digit; allowed: digit", "-n", "3"}}) {
        const Outcome o = RunCliWith(args, [] { return std::make_unique<test::ThrowingSource>(); });
        EXPECT_EQ(o.status, kExitFailure) << args[0];
        EXPECT_EQ(o.out, "") << args[0];
        EXPECT_EQ(o.err, "tarvolin: Out of memory.\n") << args[0];
    }
}

TEST(Cli, AFailingStandardOutputIsReportedUnlessItsReaderHasGone)
{
    const std::vector<std::string> cases[] = {
        {"--help"}, {"--version"}, {"-n", "3"}, {"-n", "20000", "-l", "16"}};
    for (const auto& args : cases) {
        // std::streambuf's default overflow returns end-of-file, so every write to it fails
        // without a reason the program could give.
        FullBuffer full;
        Outcome o = RunCliWith(
            args, [] { return std::make_unique<SystemRandomSource>(); }, &full);
        EXPECT_EQ(o.status, kExitFailure) << args[0];
        // A buffer that cannot say why the write failed.
        EXPECT_EQ(o.err, "tarvolin: Could not write to standard output: unknown error.\n")
            << args[0];

        // With the reader gone the run still fails, but says nothing on standard error.
        ReaderGoneBuffer gone;
        o = RunCliWith(
            args, [] { return std::make_unique<SystemRandomSource>(); }, &gone);
        EXPECT_EQ(o.status, kExitFailure) << args[0];
        EXPECT_EQ(o.err, "") << args[0];
    }
}

TEST(Cli, OnlyTheSeedModulo2To24Matters)
{
    const auto run = [](std::uint64_t seed) {
        return RunCli({"--seed", std::to_string(seed), "-n", "20", "-l", "12", "-s", "required"})
            .out;
    };
    // 2^24 is 16777216; seeds 5, 5 + 2^24 and 5 + 255 × 2^24 must give the same output, while 5 +
    // 2^23 must not, so bit 23 of the seed still counts.
    const std::uint64_t period = std::uint64_t{1} << 24;
    EXPECT_EQ(run(5), run(5 + period));
    EXPECT_EQ(run(5), run(5 + 255 * period));
    EXPECT_NE(run(5), run(5 + period / 2));
}

TEST(Cli, EntropyWithASeedSaysItIsTheSettingsFigure)
{
    const Outcome o = RunCli({"--seed", "1", "--entropy"});
    ASSERT_EQ(o.status, kExitOk);
    // rfind with position 0 only matches at the start, so the figure must open standard error,
    // with the note about 24 bits after it.
    EXPECT_EQ(o.err.rfind("entropy: 47.38 bits, min-entropy: 47.38 bits\n", 0), 0u) << o.err;
    EXPECT_NE(o.err.find("at most 24 bits"), std::string::npos) << o.err;
}

// A password written through `buffer` fails; `gone` is whether the buffer
// then says its reader has gone.
void ExpectTheWriteFails(ReaderAwareBuffer& buffer, bool gone)
{
    std::ostream out(&buffer);
    // The flush forces the write through the buffer, so its failure shows in the stream's state at
    // once.
    out << "password\n" << std::flush;
    EXPECT_FALSE(out);
    EXPECT_EQ(buffer.ReaderGone(), gone);
}

#ifndef _WIN32
// With SIGPIPE ignored (as a parent may leave it), the write fails with
// EPIPE instead of ending the process; that is the reader gone too.
TEST(FdOutputBuffer, EpipeMeansTheReaderHasGoneAndOtherFailuresDoNot)
{
    // Saves the previous SIGPIPE handler and puts it back when the test ends, even when an ASSERT
    // returns early.
    struct IgnoredSigpipe {
        void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoredSigpipe() { std::signal(SIGPIPE, previous); }
    } ignored;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // With the read end closed first, a write to the other end fails with EPIPE.
    close(ends[0]);
    {
        // The buffer lives in its own block so that it is destroyed before its descriptor is
        // closed.
        FdOutputBuffer buffer(ends[1]);
        ExpectTheWriteFails(buffer, true);
        EXPECT_EQ(buffer.BytesWritten(), 0u);
    }
    close(ends[1]);

    // Every write to /dev/full fails with no space left, which is a failure other than the reader
    // being gone.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    {
        FdOutputBuffer buffer(full);
        ExpectTheWriteFails(buffer, false);
    }
    close(full);
}

TEST(FdOutputBuffer, WritesEverythingAndCountsIt)
{
    const auto path = std::filesystem::temp_directory_path() / "tarvolin_cli_fd.txt";
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string big(200000, 'x');
    {
        FdOutputBuffer buffer(fd);
        std::ostream out(&buffer);
        out << "abc\n" << big << 'y' << std::flush;
        EXPECT_TRUE(out);
        // 4 + 200000 + 1 = 200005 bytes, the whole of what was written.
        EXPECT_EQ(buffer.BytesWritten(), 4 + big.size() + 1);
    }
    close(fd);
    // Read back in binary so that the bytes are compared as they were written.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "abc\n" + big + "y");
    std::filesystem::remove(path);
}
#endif

#ifdef _WIN32
TEST(CrtOutputBuffer, APipeClosedByItsReaderMeansTheReaderHasGone)
{
    int ends[2];
    // A 4096-byte binary pipe; its read end is closed before any write.
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    _close(ends[0]);
    {
        CrtOutputBuffer buffer(ends[1]);
        ExpectTheWriteFails(buffer, true);
    }
    _close(ends[1]);
}

TEST(CrtOutputBuffer, OtherWriteFailuresAreNotTheReaderGone)
{
    const auto path = WriteTempFile("tarvolin_cli_readonly.txt", "");
    // A descriptor opened read-only, so the write fails for a reason other than a closed pipe.
    const int fd = _wopen(path.c_str(), _O_RDONLY | _O_BINARY);
    ASSERT_GE(fd, 0);
    {
        CrtOutputBuffer buffer(fd);
        ExpectTheWriteFails(buffer, false);
    }
    _close(fd);
    std::filesystem::remove(path);
}

TEST(CrtOutputBuffer, KeepsTheTextModeLineEndsOfStandardOutput)
{
    const auto path = std::filesystem::temp_directory_path() / "tarvolin_cli_text.txt";
    // Opened in text mode, as standard output is, so the C runtime turns each "\n" into "\r\n".
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_TEXT, _S_IWRITE);
    ASSERT_GE(fd, 0);
    {
        CrtOutputBuffer buffer(fd);
        std::ostream out(&buffer);
        out << "abc\ndef\n" << std::flush;
        EXPECT_TRUE(out);
    }
    _close(fd);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "abc\r\ndef\r\n");
    // The stream is closed before the file is removed, since Windows does not delete a file that
    // is still open.
    in.close();
    std::filesystem::remove(path);
}
#endif

}  // namespace
}  // namespace tarvolin::cli
