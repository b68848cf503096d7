// The engine's bounds, measured: the cost model's per-operation figures beside
// those in use, the worst time per password over a grid of
// hard requests (each timed from nothing: plan, counts and the password), and
// the randomness the engine spends against the entropy it delivers, for the
// classic options and, when the folder is there, for every real site's rules.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "bench/goals.h"
#include "generator/rules/password_rules.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/random/random_source.h"
#include "generator/rules/rules_request.h"
#include "generator/policy/strength.h"
#include "generator/engine/count_table.h"
#include "generator/engine/string_sampler.h"
#include "generator/engine/string_statistics.h"
#include "generator/random/uniform_draws.h"

namespace {

using namespace tarvolin;
using Clock = std::chrono::steady_clock;

using bench::kGoalBytesRatio;
using bench::kGoalMs;

struct Case {
    std::string name;
    StringRequest request;
};

// Parses the rules text and turns the parsed rules into a StringRequest with the given length and
// class counts. It returns nullopt when parsing fails or when RulesRequest yields anything but a
// StringRequest, so callers can tell these refusals apart from the ones Prepare gives.
std::optional<StringRequest> FromRules(const std::string& text, std::optional<std::uint32_t> length,
                                       ClassRequirements required = {})
{
    const auto rules = ParsePasswordRules(text);
    if (!std::holds_alternative<PasswordRules>(rules)) {
        return std::nullopt;
    }
    // RulesOptions takes the length, an empty middle field and the required counts; a nullopt
    // length is passed through unchanged.
    const auto request =
        RulesRequest(std::get<PasswordRules>(rules), RulesOptions{length, {}, required});
    if (!std::holds_alternative<StringRequest>(request)) {
        return std::nullopt;
    }
    return std::get<StringRequest>(request);
}

// Maps each RequestRefusal to the text printed in the grid's report; "?" covers any value outside
// the listed cases.
const char* RefusalName(RequestRefusal refusal)
{
    switch (refusal) {
    case RequestRefusal::NoPassword: return "no password exists";
    case RequestRefusal::TooManyRequiredCharacters: return "too many required characters";
    case RequestRefusal::TooManyCombinations: return "too many combinations of needs";
    case RequestRefusal::TooManyStates: return "too many states with the runs";
    case RequestRefusal::TooSlow: return "beyond the time bound";
    }
    return "?";
}

// Builds every timed case by passing each candidate through add, which prints and drops the
// refused ones, so the grid holds only requests that Prepare accepted.
std::vector<Case> Grid()
{
    std::vector<Case> grid;
    // A request the engine refuses is named with the reason: satisfiable
    // ones beyond its bounds are what the bounds cost.
    const auto add = [&](const std::string& name, const std::optional<StringRequest>& r) {
        if (!r) {
            std::printf("  (refused by the rules' checks, not timed: %s)\n", name.c_str());
            return;
        }
        // Prepare runs here only to sort out refusals; Time prepares again from scratch, so each
        // timed first password pays for its own plan.
        const auto prepared = Prepare(*r);
        if (const auto* refusal = std::get_if<RequestRefusal>(&prepared)) {
            std::printf("  (%s, not timed: %s)\n", RefusalName(*refusal), name.c_str());
            return;
        }
        grid.push_back({name, *r});
    };
    const std::string six =
        "required: [a]; required: [b]; required: [c]; required: [d]; "
        "required: [e]; required: [f];";
    const std::string four =
        "required: upper; required: lower; required: digit; required: special;";
    // Builds "required: [a]; required: [b]; … required: [h]; ", eight required single characters,
    // and ten then adds [i] and [j].
    std::string eight;
    for (const char c : std::string("abcdefgh")) {
        eight += std::string("required: [") + c + "]; ";
    }
    std::string ten = eight + "required: [i]; required: [j]; ";
    // Each length is crossed with every case below; lengths smaller than the count of required
    // characters, such as 1 or 2 against six, go through add like any other and are printed rather
    // than timed if refused.
    for (const std::uint32_t length :
         {1u, 2u, 6u, 8u, 10u, 12u, 20u, 64u, 128u, 256u, 512u, 1024u}) {
        const std::string l = " at " + std::to_string(length);
        add("six single characters" + l, FromRules(six, length));
        add("eight single characters" + l, FromRules(eight, length));
        // The same eight required characters inside printable ASCII, under run limits of 1, 2 and
        // 3.
        for (const int run : {1, 2, 3}) {
            add("eight single characters in printable ASCII, max-consecutive " +
                    std::to_string(run) + l,
                FromRules(eight + "allowed: ascii-printable; max-consecutive: " +
                              std::to_string(run) + ";",
                          length));
        }
        for (const int run : {1, 2, 3, 6}) {
            add("four classes, max-consecutive " + std::to_string(run) + l,
                FromRules(four + "max-consecutive: " + std::to_string(run) + ";", length));
        }
        add("[ab], max-consecutive 1" + l, FromRules("allowed: [ab]; max-consecutive: 1;", length));
        add("[ab] both required, max-consecutive 2" + l,
            FromRules("required: [a]; required: [b]; max-consecutive: 2;", length));
        // The four counts go upper, lower, digit, symbol, as the labels show: {4, 0, 4, 4} is
        // upper=4, digit=4, symbol=4.
        add("four classes, --require upper=4,digit=4,symbol=4" + l,
            FromRules(four, length, {4, 0, 4, 4}));
        // Sixty required digits; at the shorter lengths of the list the count exceeds the length,
        // and add reports whatever Prepare or the rules' checks say.
        add("lower and digits, --require digit=60" + l,
            FromRules("allowed: lower, digit;", length, {0, 0, 60, 0}));
        // Only digits allowed, at least five of them, with no more than two alike in a row.
        add("allowed digits, max-consecutive 2, --require digit=5" + l,
            FromRules("allowed: digit; max-consecutive: 2;", length, {0, 0, 5, 0}));
        for (const int run : {2, 4}) {
            add("eight single characters among the specials, max-consecutive " +
                    std::to_string(run) + l,
                FromRules(eight + "allowed: special; max-consecutive: " + std::to_string(run) + ";",
                          length));
        }
        add("ten single characters in printable ASCII" + l,
            FromRules(ten + "allowed: ascii-printable;", length));
        add("ten single characters in printable ASCII, max-consecutive 2" + l,
            FromRules(ten + "allowed: ascii-printable; max-consecutive: 2;", length));
        add("ten single characters among [XYZ], max-consecutive 5" + l,
            FromRules(ten + "allowed: [XYZ]; max-consecutive: 5;", length));
        // No allowed set is given, so only the run limit and the counts upper=4, symbol=8, digit=8
        // constrain the request.
        add("max-consecutive 9, --require upper=4,symbol=8,digit=8" + l,
            FromRules("max-consecutive: 9;", length, {4, 0, 8, 8}));
    }
    // The two cases named here are also timed at lengths 40 and 59, beside those of the main list.
    for (const std::uint32_t length : {40u, 59u}) {
        const std::string l = " at " + std::to_string(length);
        add("ten single characters among [XYZ], max-consecutive 5" + l,
            FromRules(ten + "allowed: [XYZ]; max-consecutive: 5;", length));
        add("max-consecutive 9, --require upper=4,symbol=8,digit=8" + l,
            FromRules("max-consecutive: 9;", length, {4, 0, 8, 8}));
    }
    // Twelve required single characters at length 4, more requirements than positions.
    std::string twelve = ten + "required: [k]; required: [l]; ";
    add("twelve single characters at 4", FromRules(twelve, 4));
    // The classic policies go through CheckPolicy and PolicyRequest instead of the rules parser,
    // at lengths up to 65535.
    for (const std::uint32_t length : {3u, 4u, 8u, 16u, 64u, 256u, 1024u, 4096u, 16384u, 65535u}) {
        const std::string l = " at " + std::to_string(length);
        // Excludes every printable byte from 33 to 126 except the 26 capitals, 'a', '0' and '!',
        // so lower case, digits and symbols each keep a single character.
        PasswordPolicy hard{{length, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {}};
        hard.Require(CharClass::Lower);
        hard.Require(CharClass::Digit);
        for (int b = 33; b < 127; ++b) {
            if (std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZa0!").find(static_cast<char>(b)) ==
                std::string::npos) {
                hard.Exclude(std::string(1, static_cast<char>(b)));
            }
        }
        // Three of each class, in the order upper, lower, digit, symbol.
        PasswordPolicy counts{{length, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {3, 3, 3, 3}};
        // A copy of counts whose requirement becomes 60 digits; excluding "012345678" leaves '9'
        // as the only digit, hence the name.
        PasswordPolicy oneDigit = counts;
        oneDigit.required = {0, 0, 60, 0};
        oneDigit.Exclude("012345678");
        for (const auto& [name, policy] :
             {std::pair{"classic, lower, digit, symbol of a0! only", hard},
              std::pair{"classic, 3 of each class", counts},
              std::pair{"classic, 60 nines", oneDigit}}) {
            // PolicyRequest is built only for policies that CheckPolicy passes with Problem::None;
            // the others are printed as refused.
            if (CheckPolicy(policy).problem == Problem::None) {
                add(std::string(name) + l, PolicyRequest(policy));
            } else {
                std::printf("  (refused by the policy's check, not timed: %s%s)\n", name,
                            l.c_str());
            }
        }
    }
    return grid;
}

// Milliseconds for one password from nothing (the median of five: a method
// of attempts takes a random time), and per password over a batch.
struct Timing {
    // Median over five runs of prepare, build a sampler and generate one password.
    double first;
    // Per password over the batch of 20, with a twentieth of first added in.
    double batch;
    SamplingMethod method;
    double estimate;  // the cost model's for the first password, in ms
};

// Each of the five rounds includes Prepare, the sampler's construction and one password. The
// method and the estimate kept are those of the last round.
Timing Time(const StringRequest& request, SystemRandomSource& source)
{
    const auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::string password;
    std::vector<double> firsts;
    SamplingMethod method = SamplingMethod::Attempts;
    double estimate = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        // std::get assumes Prepare succeeds, which holds for cases that came out of Grid.
        const PreparedRequest prepared = std::get<PreparedRequest>(Prepare(request));
        StringSampler one(prepared, source);
        one.Generate(password);
        firsts.push_back(ms(Clock::now() - start));
        method = one.Method();
        estimate = prepared.estimate.InNanoseconds() / 1e6;
    }
    std::sort(firsts.begin(), firsts.end());
    // Index 2 of five sorted times is the median.
    const double first = firsts[2];
    constexpr int kBatch = 20;
    // The batch sampler is prepared before batchStart, so its planning is left out of the loop's
    // time.
    StringSampler many(std::get<PreparedRequest>(Prepare(request)), source);
    const auto batchStart = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
        many.Generate(password);
    }
    const auto end = Clock::now();
    // For example, a first password of 2 ms and a 20-password loop of 10 ms give 10 / 20 + 2 / 20
    // = 0.6 ms per password for batch.
    return {first, ms(end - batchStart) / kBatch + first / kBatch, method, estimate};
}

// Bytes the engine reads per password over `count` passwords, counted at
// each byte taken, against the request's entropy.
double BytesRatio(const StringRequest& request, int count)
{
    // Counts every byte through the nextByte wrapper, so the ratio reflects exactly what Sample
    // consumed.
    SystemRandomSource source;
    StringEngine engine(std::get<PreparedRequest>(Prepare(request)));
    std::uint64_t bytes = 0;
    const auto nextByte = [&] {
        ++bytes;
        return source.NextByte();
    };
    UniformDraws<64, 32> draws;
    std::string password;
    for (int i = 0; i < count; ++i) {
        engine.Sample<31>(password, draws, nextByte);
    }
    // shannonBits / 8 per password times count gives entropy in bytes. For example, 20000
    // passwords at 12 bytes each make 240000, and 252000 bytes read gives 1.05. A zero-entropy
    // request returns 1 instead of dividing by zero.
    const double entropy = ComputeRequestStrength(request)->shannonBits / 8 * count;
    return entropy > 0 ? static_cast<double>(bytes) / entropy : 1;
}

// Maps each SamplingMethod to its printed name; "?" covers any value outside the listed cases.
const char* MethodName(SamplingMethod m)
{
    switch (m) {
    case SamplingMethod::Attempts: return "attempts";
    case SamplingMethod::Counts: return "counts";
    case SamplingMethod::CountsThenCheck: return "counts, then check";
    case SamplingMethod::CountsThenCheckRuns: return "counts, then runs";
    }
    return "?";
}

// Tracks two worst cases over the grid: the case with the largest of first and batch, and the one
// whose first password most exceeds the cost model's estimate.
void WorstTime(bool verbose)
{
    std::printf("Worst time per password over the grid of hard requests:\n");
    SystemRandomSource source;
    const std::vector<Case> grid = Grid();
    const Case* worst = nullptr;
    // Only a placeholder; the !worst test replaces it with the first case's timing.
    Timing worstTiming{0, 0, SamplingMethod::Attempts, 0};
    // The first password against the cost model's estimate of it.
    const Case* under = nullptr;
    double worstOver = 0;
    if (verbose) {
        std::printf("  %8s %8s %8s\n", "first", "batch", "estimate");
    }
    for (const Case& c : grid) {
        const Timing t = Time(c.request, source);
        if (verbose) {
            std::printf("  %8.3f %8.3f %8.3f ms  %-18s %s\n", t.first, t.batch, t.estimate,
                        MethodName(t.method), c.name.c_str());
        }
        // Floors the estimate at 1e-9 ms so a zero estimate does not divide by zero; a ratio above
        // 1 means the first password took longer than the model predicted.
        if (const double over = t.first / std::max(t.estimate, 1e-9); over > worstOver) {
            worstOver = over;
            under = &c;
        }
        // A case is compared by the larger of its first and batch times.
        if (!worst || std::max(t.first, t.batch) > std::max(worstTiming.first, worstTiming.batch)) {
            worst = &c;
            worstTiming = t;
        }
    }
    const double ms = std::max(worstTiming.first, worstTiming.batch);
    std::printf(
        "  %zu requests; worst: %s (%s): %.3f ms for a first password from nothing, "
        "%.3f ms each in a batch of 20\n",
        grid.size(), worst->name.c_str(), MethodName(worstTiming.method), worstTiming.first,
        worstTiming.batch);
    std::printf("  worst %.3f ms per password (goal under %.0f ms: %s)\n", ms, kGoalMs,
                ms < kGoalMs ? "met" : "MISSED");
    std::printf(
        "  first password over the cost model's estimate, worst: %.2f times, %s "
        "(goal at most 1: %s)\n",
        worstOver, under->name.c_str(), worstOver <= 1 ? "met" : "MISSED");
}

// The least of five timings of `run`, in nanoseconds.
template <typename Run>
double LeastNs(Run&& run)
{
    // Keeps the minimum of five runs, not the median as Time does.
    double least = HUGE_VAL;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        run();
        least =
            std::min(least, std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    return least;
}

void CostFigure(const char* what, double measured, double assumed)
{
    std::printf("  %-44s %8.2f ns measured, %8.2f ns in the model\n", what, measured, assumed);
}

// The per-operation costs the engine's choice of method assumes, measured on
// this machine beside the figures in use.
void CostModelFigures()
{
    // The counted request has four required classes and a run limit of 3 at length 256, shared by
    // the table and unranking figures.
    std::printf("\nThe cost model's figures (least of five timings):\n");
    const std::string four =
        "required: upper; required: lower; required: digit; required: special; max-consecutive: 3;";
    const StringRequest counted = *FromRules(four, 256);
    const StringModel model(counted);
    // Building a CountTable is timed whole, then divided by Estimate(model).operations to give
    // nanoseconds per limb operation.
    const double tableNs = LeastNs([&] { const CountTable table(model); });
    CostFigure("a limb added into the count table",
               tableNs / static_cast<double>(CountTable::Estimate(model).operations),
               CostModel::kTableOperation.InNanoseconds());

    constexpr int kPasswords = 2000;
    // The engine is forced onto Counts. The LCG seeded with 1 feeds the same byte stream in each
    // of the five runs.
    StringEngine engine(counted, SamplingMethod::Counts);
    LcgRandomSource source(1);
    const auto nextByte = [&] { return source.NextByte(); };
    UniformDraws<64, 32> draws;
    std::string password;
    const double unrankNs = LeastNs([&] {
        for (int i = 0; i < kPasswords; ++i) {
            engine.Sample<31>(password, draws, nextByte);
        }
    });
    // Per-password unranking time divided by UnrankWork for the same model and table estimate
    // gives nanoseconds per unit of work.
    CostFigure(
        "a unit of the unranking's work",
        unrankNs / kPasswords / static_cast<double>(UnrankWork(model, CountTable::Estimate(model))),
        CostModel::kUnrankOperation.InNanoseconds());

    // Empty rules at length 16, with the engine forced onto Attempts, measure the raw cost of
    // drawing a character.
    const StringRequest plain = *FromRules("", 16);
    StringEngine attempts(plain, SamplingMethod::Attempts);
    constexpr std::size_t kLines = 20000;
    // Rows are 17 bytes apart, pre-filled with '\n'; the divisor counts 16 characters a row, so
    // the seventeenth byte is not charged.
    std::vector<char> block(kLines * 17, '\n');
    const double drawNs =
        LeastNs([&] { attempts.SampleMany<31>(block.data(), 17, kLines, draws, nextByte); });
    CostFigure("a character of an attempt", drawNs / (kLines * 16.0),
               CostModel::kDraw.InNanoseconds());

    // Counts of two, which the closed form does not count: the sums run.
    const StringRequest summed = *FromRules(four, 256, {2, 0, 0, 0});
    const StringModel summedModel(summed);
    const double analysisNs = LeastNs([&] { (void)Analyze(summedModel); });
    // Analysis time over AnalysisWork gives nanoseconds per transition. The printed ms is that
    // figure times kMaxAnalysisWork, the time the model's limit would take on this machine.
    const double perTransition = analysisNs / static_cast<double>(AnalysisWork(summedModel));
    std::printf("  %-44s %8.2f ns measured; the model allows %.0f of them, %.2f ms here\n",
                "a transition of the statistics' sums", perTransition,
                static_cast<double>(CostModel::kMaxAnalysisWork),
                perTransition * static_cast<double>(CostModel::kMaxAnalysisWork) / 1e6);
}

// The corpus's rules, read from its simple JSON: "site": {"password-rules": "..."}.
std::vector<std::pair<std::string, std::string>> CorpusRules(const std::filesystem::path& file)
{
    // Reads the whole file, then finds each "password-rules" key and copies its quoted value. The
    // site name is the quoted string just before the nearest '{' preceding the key, so "x":
    // {"password-rules": "minlength: 8;"} yields ("x", "minlength: 8;").
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    std::vector<std::pair<std::string, std::string>> rules;
    const std::string key = "\"password-rules\"";
    std::size_t at = 0;
    while ((at = json.find(key, at)) != std::string::npos) {
        // Moves past the colon after the key to the quote that opens the value.
        std::size_t open = json.find('"', json.find(':', at + key.size()));
        std::string value;
        std::size_t i = open + 1;
        // A backslash is skipped and the following character kept as it is, so \" inside a value
        // becomes ".
        for (; json[i] != '"'; ++i) {
            if (json[i] == '\\') {
                ++i;
            }
            value.push_back(json[i]);
        }
        // nameEnd is the closing quote of the name before the enclosing '{', and nameStart is its
        // opening quote.
        const std::size_t nameEnd = json.rfind('"', json.rfind('{', at) - 1);
        const std::size_t nameStart = json.rfind('"', nameEnd - 1);
        rules.emplace_back(json.substr(nameStart + 1, nameEnd - nameStart - 1), value);
        // The next search starts at the value's closing quote.
        at = i;
    }
    return rules;
}

// Replaces the running worst only when this ratio is larger, labelling it as the site followed by
// what was measured in brackets.
void Ratio(const char* what, const StringRequest& request, int count, double& worst,
           std::string& worstName, const std::string& name)
{
    const double ratio = BytesRatio(request, count);
    if (ratio > worst) {
        worst = ratio;
        worstName = name + " (" + what + ")";
    }
}

// Measures the classic policies with 20000 passwords each, then each corpus site at its default
// length (300 passwords) and at its maxlength (100). It reports the overall worst against
// kGoalBytesRatio.
void BytesAgainstEntropy(const char* corpusDir)
{
    std::printf("\nRandom bytes read against the entropy delivered (counted at each byte):\n");
    double worst = 0;
    std::string worstName;
    // The folded cases weigh each letter twice: their draws take back which
    // copy gave it.
    const std::pair<const char*, PasswordPolicy> classic[] = {
        {"-l 16 -s required", {{16, CASE_BOTH, SYMBOLS_REQUIRED}, {}, {}}},
        {"-l 8", {{8, CASE_BOTH, SYMBOLS_NONE}, {}, {}}},
        {"-l 12 -c upper -s only", {{12, CASE_UPPER_ONLY, SYMBOLS_ONLY}, {}, {}}},
        {"-l 12 -B --require upper,lower,digit -s required",
         {{12, CASE_BOTH, SYMBOLS_REQUIRED}, CharSet("0O1Il|"), {1, 1, 1, 0}}},
        {"-l 20 -c lower", {{20, CASE_LOWER_ONLY, SYMBOLS_NONE}, {}, {}}},
        {"-l 12 -c upper", {{12, CASE_UPPER_ONLY, SYMBOLS_NONE}, {}, {}}},
        {"-l 16 -c lower -s required --require digit=2",
         {{16, CASE_LOWER_ONLY, SYMBOLS_REQUIRED}, {}, {0, 0, 2, 0}}},
        {"-l 10 -x abcdef -c lower", {{10, CASE_LOWER_ONLY, SYMBOLS_NONE}, CharSet("abcdef"), {}}},
    };
    for (const auto& [name, p] : classic) {
        const double ratio = BytesRatio(PolicyRequest(p), 20000);
        std::printf("  %6.3f  %s\n", ratio, name);
        if (ratio > worst) {
            worst = ratio;
            worstName = std::string(name) + " (classic)";
        }
    }
    std::printf("  classic options: worst ratio %.3f, %s\n", worst, worstName.c_str());

    // When the file is missing, only the classic figures count toward the final worst.
    const std::filesystem::path file = std::filesystem::path(corpusDir) / "password-rules.json";
    if (!std::filesystem::exists(file)) {
        std::printf("  site rules: %s not found, corpus not measured\n", file.c_str());
    } else {
        double corpusWorst = 0;
        std::string corpusName;
        int sites = 0;
        for (const auto& [site, text] : CorpusRules(file)) {
            const auto parsed = ParsePasswordRules(text);
            // The parsed rules are read only for maxLength, used in the second measurement.
            const auto& rules = std::get<PasswordRules>(parsed);
            ++sites;
            // The default-length request is measured only when it exists and Prepare turns it into
            // a PreparedRequest.
            const auto drawable = [](const std::optional<StringRequest>& r) {
                return r && std::holds_alternative<PreparedRequest>(Prepare(*r));
            };
            if (const auto r = FromRules(text, std::nullopt); drawable(r)) {
                Ratio("default length", *r, 300, corpusWorst, corpusName, site);
            }
            // The length is the site's maxlength capped at kMaxRulesLength, or kMaxRulesLength
            // when the site gives none.
            if (const auto r = FromRules(
                    text, std::min(rules.maxLength.value_or(kMaxRulesLength), kMaxRulesLength))) {
                Ratio("maxlength", *r, 100, corpusWorst, corpusName, site);
            }
        }
        std::printf(
            "  %d sites' rules at the default length and at maxlength: worst ratio %.3f, "
            "%s\n",
            sites, corpusWorst, corpusName.c_str());
        // The final verdict takes the worse of the classic and corpus ratios.
        worst = std::max(worst, corpusWorst);
    }
    std::printf("  worst ratio %.3f (goal at most %.2f: %s)\n", worst, kGoalBytesRatio,
                worst <= kGoalBytesRatio ? "met" : "MISSED");
}

}  // namespace

// Arguments: the corpus folder, and -v to list every request's times.
int main(int argc, char** argv)
{
    // The -v flag is recognised only as the second argument, after the corpus folder.
    const bool verbose = argc > 2 && std::string(argv[2]) == "-v";
    CostModelFigures();
    std::printf("\n");
    WorstTime(verbose);
    // Without an argument the corpus is looked for in the relative folder named here.
    BytesAgainstEntropy(argc > 1 ? argv[1] : "../shared/password-rules");
    return 0;
}
