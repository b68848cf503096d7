// Time per password by length and symbol mode, the command line's path for
// a large batch, and, as the floor they are measured against, reading the
// same number of random bytes straight from getrandom.

#include <benchmark/benchmark.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "generator/password_generator.h"
#include "generator/random_source.h"

#ifdef ORVA_BENCH_CLI
#include "cli/cli_app.h"
#endif

namespace {

using namespace tarvolin;

constexpr int kBatch = 100000;
constexpr std::uint32_t kBatchLength = 16;

// Counts the bytes a generator consumes. The count depends only on the bytes'
// values, not their origin, so the seeded generator stands in for the system
// source here; the timed runs use the system source.
class CountingSource final : public RandomSource {
public:
    std::uint64_t bytes() const { return bytes_; }

protected:
    bool Fill(std::span<std::uint8_t> block) override
    {
        for (auto& byte : block) {
            byte = static_cast<std::uint8_t>(rand_.Next() & 0xFF);
        }
        bytes_ += block.size();
        return true;
    }

private:
    ClassicRand rand_{20240601};
    std::uint64_t bytes_ = 0;
};

// Bytes consumed per password, averaged over enough passwords that the
// unused rest of the last block does not matter.
double BytesPerPassword(const PasswordSettings& settings)
{
    const std::uint64_t count = std::max<std::uint64_t>(200, (1u << 22) / settings.length);
    CountingSource source;
    std::string password;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (GeneratePassword(settings, source, password) != Problem::None) {
            std::abort();
        }
    }
    return static_cast<double>(source.bytes()) / static_cast<double>(count);
}

void Password(benchmark::State& state, std::int32_t symbolMode)
{
    const PasswordSettings settings{static_cast<std::uint32_t>(state.range(0)), CASE_BOTH,
                                    symbolMode};
    SystemRandomSource source;
    std::string password;
    for (auto _ : state) {
        if (GeneratePassword(settings, source, password) != Problem::None) {
            state.SkipWithError("no password");
            break;
        }
        benchmark::DoNotOptimize(password.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["random_bytes"] = BytesPerPassword(settings);
}

void PasswordArgs(benchmark::internal::Benchmark* b)
{
    for (const int length : {8, 16, 32, 255, 4096, 65535}) {
        b->Arg(length);
    }
    b->Unit(benchmark::kMicrosecond);
}

void NoSymbols(benchmark::State& state)
{
    Password(state, SYMBOLS_NONE);
}
void SymbolRequired(benchmark::State& state)
{
    Password(state, SYMBOLS_REQUIRED);
}
void SymbolsOnly(benchmark::State& state)
{
    Password(state, SYMBOLS_ONLY);
}
BENCHMARK(NoSymbols)->Apply(PasswordArgs);
BENCHMARK(SymbolRequired)->Apply(PasswordArgs);
BENCHMARK(SymbolsOnly)->Apply(PasswordArgs);

// The core alone over the batch the command line is measured with.
void Batch_Core(benchmark::State& state)
{
    const PasswordSettings settings{kBatchLength, CASE_BOTH, SYMBOLS_REQUIRED};
    SystemRandomSource source;
    std::string password;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            if (GeneratePassword(settings, source, password) != Problem::None) {
                state.SkipWithError("no password");
                return;
            }
            benchmark::DoNotOptimize(password.data());
        }
    }
}
BENCHMARK(Batch_Core)->Unit(benchmark::kMillisecond);

#ifdef ORVA_BENCH_CLI
// Swallows everything, so the batch is timed without a terminal or a file.
class NullBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// `tarvolin -l 16 -s required -n 100000` into a null stream.
void Batch_Cli(benchmark::State& state)
{
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostream err(&sink);
    const std::vector<std::string_view> args = {"--length", "16",      "--symbols",
                                                "required", "--count", "100000"};
    const auto makeSource = [] { return std::make_unique<SystemRandomSource>(); };
    for (auto _ : state) {
        if (cli::Run(args, out, err, makeSource) != cli::kExitOk) {
            state.SkipWithError("the command line failed");
            break;
        }
    }
}
BENCHMARK(Batch_Cli)->Unit(benchmark::kMillisecond);
#endif

// The floor: getrandom alone for the bytes the batch consumes, read in the
// system source's 4096-byte blocks.
void Batch_GetrandomOnly(benchmark::State& state)
{
    static const auto bytes = static_cast<std::size_t>(
        BytesPerPassword({kBatchLength, CASE_BOTH, SYMBOLS_REQUIRED}) * kBatch);
    std::vector<std::uint8_t> block(4096);
    for (auto _ : state) {
        for (std::size_t done = 0; done < bytes; done += block.size()) {
            std::size_t got = 0;
            while (got < block.size()) {
                const ssize_t n = getrandom(block.data() + got, block.size() - got, 0);
                if (n < 0 && errno != EINTR) {
                    state.SkipWithError("getrandom failed");
                    return;
                }
                got += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            benchmark::DoNotOptimize(block.data());
        }
    }
    state.counters["random_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(Batch_GetrandomOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
