// The one run every kind of secret takes: the modes and conflicts the option
// table decides, and the whole lines a failed write leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include "cli/fd_output_buffer.h"
#endif

#include "cli/cli_app.h"
#include "cli/options.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"

namespace tarvolin::cli {
namespace {

// Each run gets a new SeededSource with seed 5, so the same arguments print the same lines every
// time. That is what lets a test measure the lines of one run and then cut a second run at exactly
// those byte offsets.
test::Outcome RunCli(const std::vector<std::string>& args, std::streambuf* out = nullptr)
{
    return test::RunCliWith(
        args, [] { return std::make_unique<test::SeededSource>(5); }, out);
}

// The option as a command line gives it: its first word when it has words,
// else "1", which every other option takes or refuses only after the
// conflicts are checked.
std::vector<std::string> Given(const OptionDef& option)
{
    // An option that takes no value is given as its long name alone.
    if (!option.TakesValue()) {
        return {std::string(option.longName)};
    }
    // An option with no word list, or with an empty one, is given "1". That value may be refused
    // later, but only after the conflict check has had its say.
    return {std::string(option.longName), option.words == nullptr || option.words().empty()
                                              ? "1"
                                              : std::string(option.words().front().name)};
}

// All three must hold: a usage exit, the conflict wording, and this option's own name in the
// message. A refusal for any other reason, such as a bad value, does not count as a conflict.
bool RefusedAsConflict(const test::Outcome& o, std::string_view name)
{
    return o.status == kExitUsage && o.err.find("cannot be given") != std::string::npos &&
           o.err.find(name) != std::string::npos;
}

// Every option in the table is added to each of three base runs. The run must be refused as a
// conflict exactly when the option's row leaves out the mode that results, and the parsed options
// must report that same mode.
TEST(CliRun, EachOptionConflictsExactlyWithTheModesItsRowLeavesOut)
{
    struct Asked {
        Mode mode;
        std::vector<std::string> args;
    };
    // These are the arguments that put a run in each mode before the option under test is added.
    const Asked modes[] = {
        {Mode::Classic, {}},
        {Mode::Rules, {"--rules", "minlength: 8"}},
        {Mode::Passphrase, {"--separator", "+"}},
    };
    for (const OptionDef& option : OptionTable()) {
        if (option.longName == "--help" || option.longName == "--version") {
            continue;  // they end the run before any mode
        }
        for (const Asked& asked : modes) {
            std::vector<std::string> args = asked.args;
            const std::vector<std::string> given = Given(option);
            args.insert(args.end(), given.begin(), given.end());
            // The option's asked mode can only raise the mode, following Mode's ordering. An
            // option that asks none leaves the base mode as it is.
            const Mode mode = std::max(asked.mode, option.asks.value_or(Mode::Classic));
            const test::Outcome o = RunCli(args);
            EXPECT_EQ(RefusedAsConflict(o, option.longName), !option.modes.Has(mode))
                << option.longName << " in mode " << static_cast<int>(mode) << ": " << o.err;
            EXPECT_EQ(ModeOf(ParseArguments({args.begin(), args.end()}).options), mode)
                << option.longName;
        }
    }
}

// This collects every option flagged as choosing the size. Each ordered pair is then tried in both
// orders, and every pair must be refused as a conflict.
TEST(CliRun, NoTwoOptionsThatChooseTheSizeGoTogether)
{
    std::vector<const OptionDef*> sizes;
    for (const OptionDef& option : OptionTable()) {
        if (option.choosesSize) {
            sizes.push_back(&option);
        }
    }
    // Fewer than two such options would leave no pair to try, and the test would pass vacuously.
    ASSERT_GE(sizes.size(), 2u);
    for (const OptionDef* a : sizes) {
        for (const OptionDef* b : sizes) {
            if (a == b) {
                continue;
            }
            std::vector<std::string> args = Given(*a);
            const std::vector<std::string> more = Given(*b);
            args.insert(args.end(), more.begin(), more.end());
            const test::Outcome o = RunCli(args);
            EXPECT_TRUE(o.status == kExitUsage &&
                        o.err.find("cannot be given") != std::string::npos)
                << a->longName << " with " << b->longName << ": " << o.err;
        }
    }
}

TEST(CliRun, AWriteCutAnywhereCountsOnlyTheWholeLinesThatGotOut)
{
    // Lines of both kinds: passphrases, whose lengths differ, and passwords.
    const std::vector<std::string> runs[] = {
        {"--seed", "3", "-w", "2", "--wordlist", "eff-short", "-n", "4"},
        {"--seed", "3", "-l", "10", "-n", "4"},
    };
    for (const auto& args : runs) {
        const test::Outcome whole = RunCli(args);
        ASSERT_EQ(whole.status, kExitOk);
        ASSERT_EQ(whole.lines.size(), 4u);
        // The +1 puts back the newline that getline removed. So if the first line is 10
        // characters, first is 11, the offset just past it.
        const std::size_t first = whole.lines[0].size() + 1;
        const std::size_t second = first + whole.lines[1].size() + 1;
        const struct {
            std::size_t room;
            std::uint64_t whole;
        } cuts[] = {{0, 0}, {first, 1}, {first + 1, 1}, {second - 1, 1}, {second, 2}};
        for (const auto& cut : cuts) {
            test::FillingBuffer room(cut.room);
            const test::Outcome o = RunCli(args, &room);
            EXPECT_EQ(o.status, kExitFailure);
            // With no whole line, the message is only the write error that FillingBuffer reports.
            // Otherwise it gives the count, singular for 1 and plural above that.
            const std::string said =
                cut.whole == 0 ? "output: " + std::string(std::strerror(ENOSPC)) + ".\n"
                : cut.whole == 1
                    ? "stopped after writing 1 whole password.\n"
                    : "stopped after writing " + std::to_string(cut.whole) + " whole passwords.\n";
            EXPECT_TRUE(o.err.ends_with(said))
                << args[3] << " cut at " << cut.room << ": " << o.err;
        }
    }
}

#ifndef _WIN32
// The lines that reached the output, not those its buffer took: /dev/full
// takes nothing, however much a buffer accepted first.
TEST(CliRun, AFullDeviceSaysNoPasswordGotOut)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-w", "6", "-n", "1000"}, {"-l", "8", "-n", "1000"}}) {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        test::Outcome o;
        {
            FdOutputBuffer buffer(full);
            o = RunCli(args, &buffer);
        }
        close(full);
        EXPECT_EQ(o.status, kExitFailure);
        // The whole message is compared, so no "stopped after writing" count may appear. This
        // holds even though the buffer may have accepted bytes before the device refused them.
        EXPECT_EQ(o.err, "tarvolin: Could not write to standard output: " +
                             std::string(std::strerror(ENOSPC)) + ".\n")
            << args[0];
    }
}
#endif

// A figure asked for that could not be written is a failure, as lost output is.
TEST(CliRun, AFailingStandardErrorFailsARunThatWouldSucceed)
{
    // With no room, every write to standard error fails, including the figure that --entropy asks
    // for.
    test::FillingBuffer noRoom(0);
    std::ostream err(&noRoom);
    std::ostringstream out;
    const std::vector<std::string_view> args{"--entropy"};
    EXPECT_EQ(cli::Run(args, out, err, [] { return std::make_unique<test::SeededSource>(5); }),
              kExitFailure);
    // The default password is 8 characters plus its newline, so 9 bytes must still reach standard
    // output.
    EXPECT_EQ(out.str().size(), 9u) << "the password still went out";
}

}  // namespace
}  // namespace tarvolin::cli
