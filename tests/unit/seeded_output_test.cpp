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

namespace tarvolin::cli {
namespace {

class UnusedSource final : public RandomSource {
protected:
    bool Fill(std::span<std::uint8_t>) override
    {
        ADD_FAILURE() << "a seeded run read the system source";
        return false;
    }
};

std::string SeededOutput(const std::vector<std::string_view>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = Run(args, out, err, [] { return std::make_unique<UnusedSource>(); });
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
