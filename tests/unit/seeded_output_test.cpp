// The seeded output of the command line, pinned byte for byte: without
// policy options --seed must keep giving exactly these passwords, whatever
// the sampler behind the system source becomes.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "tests/unit/cli_run.h"

namespace tarvolin::cli {
namespace {

std::string SeededOutput(const std::vector<std::string_view>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = Run(args, out, err, [] { return std::make_unique<test::UnusedSource>(); });
    EXPECT_EQ(status, kExitOk) << err.str();
    return out.str();
}

struct Pinned {
    std::vector<std::string_view> args;
    std::string_view output;
};

TEST(SeededOutput, StaysWhatItWas)
{
    const Pinned pinned[] = {
        {{"--seed", "12345", "-n", "3"}, "mmUlomnL\nXAOqfd8H\nOx7s2lRx\n"},
        {{"--seed", "12345", "-n", "3", "-s", "required"}, "mmU%lo>m\nnL0@XAOq\nf<d8HO>x\n"},
        {{"--seed", "12345", "-n", "2", "-c", "upper", "-s", "only", "-l", "12"},
         "%>@<>$^$!<#?\n;##`*;/[^/=}\n"},
        {{"--seed", "12345", "-n", "2", "-c", "lower", "-s", "required", "-l", "16"},
         "mmu%lo>mnl0@xaoq\nf<d8ho>x7$s2^$!l\n"},
        {{"--seed", "12345", "-n", "2", "-c", "upper", "-l", "20"},
         "MMULOMNL0XAOQFD8HOX7\nS2LRXHR7NXYXGGQ9Z06W\n"},
        {{"--seed", "12345", "-l", "2", "-s", "required"}, "U%\n"},
        {{"--seed", "0", "-l", "30", "-s", "required", "-n", "2"},
         "v91X2+NH;Ic?mhD)@b80NK?FT!P+Z_\npgTJgw;PtzXEfWpfX&Ww|^6uVv($wm\n"},
        {{"--seed", "4294967295", "-l", "30", "-s", "required", "-n", "2"},
         "LRqww/sXeu$!4#@BWC>vj|>6bEQBsA\nk1W4zOpr!75SOROxzFQk.3OWr|9#2j\n"},
    };
    for (std::size_t i = 0; i < std::size(pinned); ++i) {
        EXPECT_EQ(SeededOutput(pinned[i].args), pinned[i].output) << "case " << i;
    }
}

// Seeded output of the engine is a function of the request and the seed
// alone: pinned for the site rules, for policies and for a request of each
// method.
TEST(SeededOutput, EngineRequestsStayWhatTheyWere)
{
    const Pinned pinned[] = {
        // Attempts.
        {{"--seed", "7", "--rules",
          "required: upper; required: digit; required: special; max-consecutive: 2", "-l", "24",
          "-n", "3"},
         "P[OZ{#\\0ZX.4X_E80>L65R0Y\n^:=R3CE3C9{{~M;S0C,OD*EY\nW)H:D#F%N\\S1L,B;30V4*``(\n"},
        // Counts.
        {{"--seed", "7", "--rules",
          "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: "
          "[f]",
          "-l", "8", "-n", "3"},
         "dbfecafd\nfcedebad\ncdfcbcae\n"},
        // Counts, then the check of the requirements.
        {{"--seed", "7", "--rules",
          "required: upper; required: lower; required: digit; required: special; max-consecutive: "
          "1",
          "-l", "64", "-n", "2"},
         "_LZ/S?Mad\"|?8c-\"}dc8%:.iXph&b0sfuvmKs{+q{]+dsLRFmN&<zv\\LYh2z`tXy\n"
         "f^Ye?u5!LG@]_u71WG4?Q}_uvf'Q;9N=!JZQ[-+M\"!K\\f+R(RHO#lF,AmZ{;\\~_#\n"},
        // Counts of the requirements, then the check of the runs.
        {{"--seed", "7", "--rules",
          "required: upper; required: lower; required: digit; required: special; max-consecutive: "
          "2",
          "-l", "12", "-n", "3"},
         "mw+)\\/X<ZJ71\n$C6K,W\\4GIkb\n}VkyFDeqP72E\n"},
        {{"--seed", "7", "--rules",
          "minlength: 8; maxlength: 16; required: upper; required: [!#$%&*@^]; allowed: "
          "lower,digit;",
          "-n", "3"},
         "spaFSc%qW@y1NZ!K\n0AvcvBaKB%37@TJA\n9g205qcZ%yt&Wk@6\n"},
        // Policies.
        {{"--seed", "7", "-l", "12", "-B", "--require", "upper,lower,digit,symbol", "-n", "3"},
         "g\"3i-bj5}3RA\nj&HgQk/+6X{$\nG7<&GD,3iPz4\n"},
        {{"--seed", "7", "-l", "16", "--require", "upper=3,lower=3,digit=3,symbol=3", "-n", "3"},
         "izLj3-=)yO38$O$[\nj>u$[88~d5ES::RT\ni9kf+B!3H8Nb9^Zr\n"},
        // Case folded: the draws take back which of a letter's two entries
        // gave it.
        {{"--seed", "7", "-l", "10", "-x", "abcdef", "-c", "lower", "-n", "3"},
         "x9vongv8oh\nvn9tjqztnn\nqx96om6tyr\n"},
    };
    for (std::size_t i = 0; i < std::size(pinned); ++i) {
        EXPECT_EQ(SeededOutput(pinned[i].args), pinned[i].output) << "case " << i;
    }
}

// The first k passwords of -n N are those of -n k, whatever the method.
TEST(SeededOutput, TheFirstPasswordsAreTheSameForEveryCount)
{
    const std::vector<std::vector<std::string_view>> requests = {
        {"--rules", "required: upper; required: digit; required: special; max-consecutive: 2", "-l",
         "1024"},
        {"--rules", "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]",
         "-l", "6"},
        {"--rules", "required: upper; required: lower; required: digit; max-consecutive: 1", "-l",
         "256"},
        {"--rules",
         "allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
         "required: [e]; required: [f]; required: [g]; required: [h]; max-consecutive: 2",
         "-l", "20"},
        {"-l", "20", "--require", "digit=4,symbol=2"},
    };
    for (const auto& request : requests) {
        std::string previous;
        for (const std::string_view n : {"1", "2", "7", "40"}) {
            std::vector<std::string_view> args = {"--seed", "11", "-n", n};
            args.insert(args.end(), request.begin(), request.end());
            const std::string out = SeededOutput(args);
            EXPECT_EQ(out.substr(0, previous.size()), previous) << request[1] << " -n " << n;
            previous = out;
        }
    }
}

// A request past the engine's limits is refused alike whatever -n asks.
TEST(SeededOutput, ARefusalIsTheSameForEveryCount)
{
    const std::string_view rules =
        "allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
        "required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; "
        "required: [j]; max-consecutive: 2";
    std::string first;
    for (const std::string_view n : {"1", "2", "1000"}) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::Run({"--rules", rules, "-l", "50", "-n", n}, out, err,
                                    [] { return std::make_unique<test::UnusedSource>(); });
        EXPECT_EQ(status, kExitUsage) << n;
        EXPECT_EQ(out.str(), "") << n;
        if (first.empty()) {
            first = err.str();
        }
        EXPECT_EQ(err.str(), first) << n;
    }
}

// Long passwords redraw many symbols in place; a digest keeps the pin short.
TEST(SeededOutput, LongPasswordsStayWhatTheyWere)
{
    const std::string out = SeededOutput({"--seed", "7", "-l", "4096", "-n", "3", "-c", "lower"});
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    for (const char c : out) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    EXPECT_EQ(out.size(), 12291u);
    EXPECT_EQ(hash, 0x19ab3322c66989b1u);
}

}  // namespace
}  // namespace tarvolin::cli
