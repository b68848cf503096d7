// Passphrases' bounds, measured: the worst time for a first passphrase from
// nothing (the list, the checks, the counts and the draw) over a grid of
// requests, and the randomness spent against the entropy delivered.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "bench/goals.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/random/random_source.h"
#include "generator/random/uniform_draws.h"
#include "generator/rules/password_rules.h"
#include "generator/words/builtin_lists.h"

namespace {

using namespace tarvolin;
using Clock = std::chrono::steady_clock;

using bench::kGoalBytesRatio;
using bench::kGoalLaterMs;
using bench::kGoalMs;

// One passphrase request in the form the grid lists them: a built-in list's name, separators,
// casing, optional word count, rules text and class counts, which default to zero.
struct Case {
    std::string name;
    std::string list;
    std::string separators;
    WordCase wordCase;
    std::optional<std::uint32_t> words;
    std::string rules;
    ClassRequirements required{};
};

// Looks up the list by name and parses rules only when the text is non-empty; std::get assumes the
// grid's rules text parses.
PassphraseRequest RequestOf(const Case& c)
{
    PassphraseRequest r;
    r.words = BuiltinWordList(c.list);
    r.separators = c.separators;
    r.wordCase = c.wordCase;
    r.wordCount = c.words;
    r.required = c.required;
    if (!c.rules.empty()) {
        r.rules = std::get<PasswordRules>(ParsePasswordRules(c.rules));
    }
    return r;
}

// Starts with four fixed requests, then adds run-limited joined words, one set of class counts,
// and six cases at each word count from 1 to 64.
std::vector<Case> Grid()
{
    const std::string three = "required: digit; required: upper; required: [-]; allowed: lower; ";
    std::vector<Case> grid{
        {"eff-long, the defaults", "eff-long", "-", WordCase::Lower, std::nullopt, ""},
        {"eff-short, mixed, digits", "eff-short", "-0123456789", WordCase::Mixed, std::nullopt, ""},
        {"ja, joined by digits", "ja", "0123456789", WordCase::Lower, std::nullopt, ""},
        {"eff-long, the issue's example", "eff-long", "-0123456789", WordCase::Mixed, 4,
         "maxlength: 32; required: digit; required: upper; allowed: lower, [-]"},
    };
    // Joined words under a run limit: a loose limit that no run across a gap
    // can pass adds nothing, a tight one tracks the runs.
    for (const std::uint32_t limit : {1u, 2u, 3u, 5u, 9u}) {
        // Five limits times three word counts give 15 cases; the empty separator string joins the
        // words directly.
        for (const std::uint32_t n : {18u, 58u, 64u}) {
            grid.push_back({"eff-long, joined, max-consecutive " + std::to_string(limit) + " at " +
                                std::to_string(n) + " words",
                            "eff-long", "", WordCase::Lower, n,
                            "max-consecutive: " + std::to_string(limit)});
        }
    }
    // Counts of 20 that words and separators meet apart.
    grid.push_back({"eff-long, mixed, -0!, --require upper=20,digit=20,symbol=20 at 64 words",
                    "eff-long",
                    "-0!",
                    WordCase::Mixed,
                    64,
                    "",
                    {20, 0, 20, 20}});
    for (const std::uint32_t n : {1u, 8u, 16u, 32u, 64u}) {
        const std::string at = " at " + std::to_string(n) + " words";
        grid.push_back({"eff-long, no rules" + at, "eff-long", "-", WordCase::Lower, n, ""});
        grid.push_back({"eff-long, mixed, 11 separators" + at, "eff-long", "-0123456789",
                        WordCase::Mixed, n, ""});
        // A length range around the middle of the lengths, three required
        // classes, and a run limit on top.
        const std::uint32_t mid = n * 8;
        const std::string range = "minlength: " + std::to_string(mid - n / 2) +
                                  "; maxlength: " + std::to_string(mid + n / 2) + "; ";
        grid.push_back({"eff-long, length range and three required classes" + at, "eff-long",
                        "-0123456789", WordCase::Mixed, n, range + three});
        grid.push_back({"eff-long, length range, three classes, max-consecutive 2" + at, "eff-long",
                        "-0123456789", WordCase::Mixed, n, range + three + "max-consecutive: 2"});
        // Half the words' count in digits, with "-0" as separators; at n = 1 the count is 0.
        grid.push_back({"eff-long, --require digit=" + std::to_string(n / 2) + at,
                        "eff-long",
                        "-0",
                        WordCase::Lower,
                        n,
                        "",
                        {0, 0, n / 2, 0}});
        // maxlength allows six characters a word.
        grid.push_back({"ja, joined, mixed, maxlength" + at, "ja", "-", WordCase::Mixed, n,
                        "maxlength: " + std::to_string(n * 6) + "; allowed: lower, upper, [-]"});
    }
    return grid;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The mean time of a passphrase after the first, over a run of 200.
double LaterMs(const Case& c, SystemRandomSource& source)
{
    // One passphrase is made before the clock starts, so the mean over 200 leaves out the first
    // one's setup.
    const auto prepared = std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c)));
    PassphraseSampler sampler(prepared, source);
    std::string phrase;
    sampler.Generate(phrase);
    constexpr int kLater = 200;
    const auto start = Clock::now();
    for (int i = 0; i < kLater; ++i) {
        sampler.Generate(phrase);
    }
    return Ms(Clock::now() - start) / kLater;
}

// A first passphrase from nothing, the median of five.
std::optional<double> FirstMs(const Case& c, SystemRandomSource& source)
{
    // Every round prepares again from the list, so planning is timed each time; the first refusal
    // returns nullopt. times[2] is the median of five.
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        const auto prepared = PreparePassphrase(RequestOf(c));
        if (!std::holds_alternative<PreparedPassphrase>(prepared)) {
            return std::nullopt;
        }
        PassphraseSampler sampler(std::get<PreparedPassphrase>(prepared), source);
        std::string phrase;
        sampler.Generate(phrase);
        times.push_back(Ms(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// Bytes taken per bit of entropy over `count` passphrases.
double BytesPerBit(const Case& c, int count)
{
    // Returns bytes read per byte of entropy: 100000 phrases of 80 bits are 1000000 bytes of
    // entropy, and 1050000 bytes read gives 1.05.
    const auto prepared = std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c)));
    SystemRandomSource source;
    PassphraseEngine engine(prepared);
    std::uint64_t bytes = 0;
    const auto nextByte = [&] {
        ++bytes;
        return source.NextByte();
    };
    UniformDraws<64, 32> draws;
    std::string phrase;
    for (int i = 0; i < count; ++i) {
        engine.Sample<31>(phrase, draws, nextByte);
    }
    return static_cast<double>(bytes) * 8 / (prepared.bits * count);
}

}  // namespace

// -v lists every request's time; a second argument keeps only the requests
// whose name holds it, and skips the bytes.
int main(int argc, char** argv)
{
    // The -v flag is expected only as the first argument and the name filter only as the second.
    const bool verbose = argc > 1 && std::string(argv[1]) == "-v";
    const std::string only = argc > 2 ? argv[2] : "";
    std::printf("Passphrases: worst time for a first passphrase from nothing:\n");
    SystemRandomSource source;
    double worst = 0;
    std::string worstName;
    double worstLater = 0;
    std::string worstLaterName;
    const Case* heaviest = nullptr;
    std::uint64_t heaviestOperations = 0;
    const std::vector<Case> grid = Grid();
    for (const Case& c : grid) {
        // An empty filter matches every name, since find of an empty string returns 0.
        if (c.name.find(only) == std::string::npos) {
            continue;
        }
        const std::optional<double> ms = FirstMs(c, source);
        if (!ms) {
            std::printf("  (refused, not timed: %s)\n", c.name.c_str());
            continue;
        }
        const double later = LaterMs(c, source);
        // Prepares once more just to read tableOperations, which decides the heaviest case.
        const std::uint64_t operations =
            std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c))).tableOperations;
        if (operations > heaviestOperations) {
            heaviest = &c;
            heaviestOperations = operations;
        }

        if (verbose) {
            std::printf("  %8.3f ms first, %7.4f ms later, %9.3g table operations  %s\n", *ms,
                        later, static_cast<double>(operations), c.name.c_str());
        }
        if (later > worstLater) {
            worstLater = later;
            worstLaterName = c.name;
        }
        if (*ms > worst) {
            worst = *ms;
            worstName = c.name;
        }
    }
    // The cost model against the time of the request whose tables cost most,
    // less that of the same words with nothing to track.
    if (heaviest) {
        // The same words without rules or counts. The difference of the two medians over the
        // operations gives ns per table operation: 3 ms minus 1 ms over 1000000 operations is 2
        // ns.
        Case plain = *heaviest;
        plain.rules.clear();
        plain.required = {};
        const double ns = (*FirstMs(*heaviest, source) - *FirstMs(plain, source)) * 1e6 /
                          static_cast<double>(heaviestOperations);
        std::printf(
            "  a limb operation of the tables: %.3f ns measured (%s), %.3f ns in the "
            "model\n",
            ns, heaviest->name.c_str(), CostModel::kPhraseTableOperation.InNanoseconds());
    }
    std::printf("  %zu requests; worst %.3f ms: %s (goal under %.0f ms: %s)\n", grid.size(), worst,
                worstName.c_str(), kGoalMs, worst < kGoalMs ? "met" : "MISSED");
    std::printf("  worst passphrase after the first %.4f ms: %s (goal under %.0f ms: %s)\n",
                worstLater, worstLaterName.c_str(), kGoalLaterMs,
                worstLater < kGoalLaterMs ? "met" : "MISSED");

    // With a filter, the bytes section is skipped.
    if (!only.empty()) {
        return 0;
    }
    std::printf("\nPassphrases: random bytes read per byte of entropy, over 100000 each:\n");
    double worstRatio = 0;
    // The defaults, eff-short mixed with digits, and the four-word case with rules; the ja case at
    // index 2 is not measured.
    for (const Case& c : {grid[0], grid[1], grid[3]}) {
        const double ratio = BytesPerBit(c, 100000);
        std::printf("  %.4f  %s\n", ratio, c.name.c_str());
        worstRatio = std::max(worstRatio, ratio);
    }
    std::printf("  worst ratio %.4f (goal at most %.2f: %s)\n", worstRatio, kGoalBytesRatio,
                worstRatio <= kGoalBytesRatio ? "met" : "MISSED");
    return 0;
}
