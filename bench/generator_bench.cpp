// Time per password by length and symbol mode, the command line's path for
// a large batch with the kernel bytes it reads against the entropy it
// delivers, the hardest policies to meet, and, as the floor they are
// measured against, reading the same number of random bytes straight from
// getrandom.

#include <benchmark/benchmark.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "generator/classic/classic_generator.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_sampler.h"
#include "generator/random/random_source.h"
#include "generator/policy/strength.h"

#include "cli/cli_app.h"

namespace {

using namespace tarvolin;

constexpr int kBatch = 100000;
constexpr std::uint32_t kBatchLength = 16;
const PasswordPolicy kBatchPolicy{{kBatchLength, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {}};

// The batch as the command line is asked for it: `-l 16 -s required -n 100000`.
std::vector<std::string_view> BatchArgs()
{
    static const std::string length = std::to_string(kBatchLength);
    static const std::string count = std::to_string(kBatch);
    return {"-l", length, "-s", "required", "-n", count};
}

// Counts the bytes a generator consumes. The count depends only on the bytes'
// values, not their origin, so the seeded generator stands in for the system
// source here; the timed runs use the system source.
class SeededCountingSource final : public RandomSource {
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

// Bytes `source` gave per password over `count` calls of `makeOne`, each
// making one password from it; enough passwords that the unused rest of the
// last block does not matter.
double BytesPerPassword(const SeededCountingSource& source, std::uint64_t count,
                        const std::function<Problem(std::string&)>& makeOne)
{
    std::string password;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (makeOne(password) != Problem::None) {
            std::abort();
        }
    }
    return static_cast<double>(source.bytes()) / static_cast<double>(count);
}

double GeneratorBytesPerPassword(const PasswordSettings& settings)
{
    SeededCountingSource source;
    CandidateSource candidates(source);
    return BytesPerPassword(
        source, std::max<std::uint64_t>(200, (1u << 22) / settings.length),
        [&](std::string& password) { return GeneratePassword(settings, candidates, password); });
}

// Bytes the policy sampler consumes per password of the batch's policy.
double SamplerBytesPerPassword()
{
    SeededCountingSource source;
    PolicySampler sampler(kBatchPolicy, source);
    return BytesPerPassword(
        source, kBatch, [&sampler](std::string& password) { return sampler.Generate(password); });
}

void Password(benchmark::State& state, std::int32_t symbolMode)
{
    const PasswordSettings settings{static_cast<std::uint32_t>(state.range(0)), CASE_BOTH,
                                    symbolMode};
    SystemRandomSource source;
    CandidateSource candidates(source);
    std::string password;
    for (auto _ : state) {
        if (GeneratePassword(settings, candidates, password) != Problem::None) {
            state.SkipWithError("no password");
            break;
        }
        benchmark::DoNotOptimize(password.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["random_bytes"] = GeneratorBytesPerPassword(settings);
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

// Time per character of a batch of `passwords` of kBatchLength, newlines
// not counted.
void PerCharacter(benchmark::State& state, std::uint64_t passwords)
{
    state.counters["per_char"] = benchmark::Counter(
        static_cast<double>(passwords * kBatchLength),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The core alone over the batch the command line is measured with.
void Batch_Core(benchmark::State& state)
{
    SystemRandomSource source;
    PolicySampler sampler(kBatchPolicy, source);
    std::string password;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            if (sampler.Generate(password) != Problem::None) {
                state.SkipWithError("no password");
                return;
            }
            benchmark::DoNotOptimize(password.data());
        }
    }
    PerCharacter(state, kBatch);
}
BENCHMARK(Batch_Core)->Unit(benchmark::kMillisecond);

// Swallows everything, so the batch is timed without a terminal or a file.
class NullBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The batch command into a null stream.
void Batch_Cli(benchmark::State& state)
{
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostream err(&sink);
    const std::vector<std::string_view> args = BatchArgs();
    const auto makeSource = [] { return std::make_unique<SystemRandomSource>(); };
    for (auto _ : state) {
        if (cli::Run(args, out, err, makeSource) != cli::kExitOk) {
            state.SkipWithError("the command line failed");
            break;
        }
    }
    PerCharacter(state, kBatch);
}
BENCHMARK(Batch_Cli)->Unit(benchmark::kMillisecond);

// getrandom(2) itself, counting what the kernel hands over.
class KernelCountingSource final : public RandomSource {
public:
    explicit KernelCountingSource(std::uint64_t& bytes) : bytes_(bytes) {}

protected:
    bool Fill(std::span<std::uint8_t> block) override
    {
        for (std::size_t done = 0; done < block.size();) {
            const ssize_t n = getrandom(block.data() + done, block.size() - done, 0);
            if (n < 0 && errno != EINTR) {
                return false;
            }
            done += n > 0 ? static_cast<std::size_t>(n) : 0;
            bytes_ += n > 0 ? static_cast<std::uint64_t>(n) : 0;
        }
        return true;
    }

private:
    std::uint64_t& bytes_;
};

// The kernel bytes the same command reads, against the entropy of what it
// writes: the goal is at most 1.05 times.
void Batch_CliKernelBytes(benchmark::State& state)
{
    NullBuffer sink;
    std::ostream out(&sink);
    const std::vector<std::string_view> args = BatchArgs();
    std::uint64_t bytes = 0;
    std::uint64_t runs = 0;
    for (auto _ : state) {
        const auto makeSource = [&bytes] { return std::make_unique<KernelCountingSource>(bytes); };
        if (cli::Run(args, out, out, makeSource) != cli::kExitOk) {
            state.SkipWithError("the command line failed");
            return;
        }
        ++runs;
    }
    const double perPassword = static_cast<double>(bytes) / static_cast<double>(runs * kBatch);
    const double entropyBytes = ComputePolicyStrength(kBatchPolicy)->shannonBits / 8;
    state.counters["kernel_bytes"] = perPassword;
    state.counters["entropy_bytes"] = entropyBytes;
    state.counters["ratio"] = perPassword / entropyBytes;
    state.SetLabel(perPassword / entropyBytes <= 1.05 ? "goal <= 1.05: met"
                                                      : "goal <= 1.05: MISSED");
}
BENCHMARK(Batch_CliKernelBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The hardest policies to meet that could be constructed: short, every
// position but the first left to the rarest classes. The first is the worst
// case of all: a lower-case first letter (1 in 27) and then the one digit
// and the one symbol left (2 in 841): plain attempts would accept about one
// in 11,000, so the engine draws these by counts. Goal: under 10 ms per
// password; orva_engine_grid covers the harder requests of site rules.
PasswordPolicy HardPolicy(std::uint32_t length, std::string_view keep,
                          std::initializer_list<CharClass> required)
{
    PasswordPolicy policy{{length, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {}};
    for (const CharClass c : required) {
        policy.Require(c);
    }
    for (int b = 33; b < 127; ++b) {
        if (keep.find(static_cast<char>(b)) == std::string_view::npos) {
            policy.excluded.Add(static_cast<char>(b));
        }
    }
    return policy;
}

void Policy_Hardest(benchmark::State& state)
{
    using enum CharClass;
    const std::string_view keep = "ABCDEFGHIJKLMNOPQRSTUVWXYZa0!";
    const PasswordPolicy policies[] = {
        HardPolicy(3, keep, {Lower, Digit}),
        HardPolicy(4, keep, {Upper, Lower, Digit}),
        HardPolicy(4, "Aa0!", {Upper, Lower, Digit}),
        HardPolicy(2, "abcdefghijklmnopqrstuvwxyzA!", {Upper}),
    };
    const PasswordPolicy& policy = policies[state.range(0)];
    if (CheckPolicy(policy).problem != Problem::None) {
        state.SkipWithError("refused");
        return;
    }
    SystemRandomSource source;
    PolicySampler sampler(policy, source);
    std::string password;
    for (auto _ : state) {
        if (sampler.Generate(password) != Problem::None) {
            state.SkipWithError("no password");
            break;
        }
        benchmark::DoNotOptimize(password.data());
    }
    state.SetLabel("goal < 10 ms per password");
}
BENCHMARK(Policy_Hardest)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The floor: getrandom alone for the bytes the batch consumes, read in the
// system source's 4096-byte blocks.
void Batch_GetrandomOnly(benchmark::State& state)
{
    static const auto bytes = static_cast<std::size_t>(SamplerBytesPerPassword() * kBatch);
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
    PerCharacter(state, kBatch);
}
BENCHMARK(Batch_GetrandomOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
