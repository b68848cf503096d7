#include "cli/cli_app.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/shown.h"
#include "cli/help.h"
#include "cli/min_entropy.h"
#include "cli/language.h"
#include "cli/options.h"
#include "cli/passphrase_run.h"
#include "cli/problem_messages.h"
#include "cli/rules_messages.h"
#include "cli/run_texts.h"
#include "cli/reader_aware_buffer.h"
#include "cli/regular_file.h"
#include "generator/classic/classic_generator.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/rules/rules_request.h"
#include "generator/engine/string_sampler.h"
#include "generator/policy/strength.h"
#include "persistence/settings_format.h"

namespace tarvolin::cli {

namespace {

std::filesystem::path Utf8Path(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Anything but a readable regular file is an error, and says why.
FileProblem LoadSettingsFile(const std::string& file, PasswordSettings& settings)
{
    FileProblem problem = FileProblem::None;
    const bool read = ReadSettings(
        [&problem,
         path = Utf8Path(file)](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            const FileStart start = ReadRegularFileStart(path, buffer);
            problem = start.problem;
            return problem == FileProblem::None ? std::optional(start.size) : std::nullopt;
        },
        settings);
    return read || problem != FileProblem::None ? problem : FileProblem::ReadFailed;
}

// A reader that has gone wants no more output and no message. Otherwise the
// message gives the system's reason (in its own words, which the C library
// translates) and says how many whole lines of `lineSize` bytes got out.
int OutputFailed(const std::ostream& out, std::ostream& err, std::uint64_t lineSize = 0)
{
    return OutputFailedAfter(out, err, lineSize == 0 ? 0 : BytesWritten(out) / lineSize);
}

// How many passwords a call made, and why it made no more when it stopped
// short.
struct Made {
    std::size_t count;
    Problem problem;
};

// Writes passwords in large blocks so that a long run costs little more than
// the draws themselves, and never holds more than one block.
// makePasswords(out, stride, n) makes up to n passwords of `length`
// characters at out, out + stride, ...; a template, so the call is direct.
template <class MakePasswords>
int Stream(std::uint32_t length, std::uint64_t count, MakePasswords&& makePasswords,
           std::ostream& out, std::ostream& err)
{
    // A block of whole lines whose newlines stay put: the passwords fill the
    // rest of each line.
    constexpr std::size_t kBlock = 1 << 16;
    const std::size_t line = std::size_t{length} + 1;
    const std::size_t lines = std::max(kBlock / line, std::size_t{1});
    std::vector<char> block(lines * line, '\n');
    for (std::uint64_t done = 0; done < count;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, lines));
        const Made made = makePasswords(block.data(), line, n);
        if (!out.write(block.data(), static_cast<std::streamsize>(made.count * line))) {
            return OutputFailed(out, err, line);
        }
        done += made.count;
        if (made.problem != Problem::None) {
            err << Diagnostic(made.problem == Problem::RandomSourceFailed
                                  ? RandomSourceFailedAfter(done)
                                  : Message(made.problem));
            return kExitFailure;
        }
    }
    if (!out.flush()) {
        return OutputFailed(out, err, line);
    }
    return kExitOk;
}

// What a run draws from, once the options are read and the request checked:
// the request, its strength, and for seeded plain settings the literal
// generation steps that keep their classic output.
struct Plan {
    StringRequest request;
    std::optional<PasswordSettings> literal;
};

// A policy beyond the engine's limits: the engine names the one it passes.
std::string LimitMessage(const PasswordPolicy& policy)
{
    const auto refused = Prepare(PolicyRequest(policy));
    const auto* limit = std::get_if<RequestRefusal>(&refused);
    return limit ? Message(*limit) : Message(Problem::TooManyRequired);
}

// The classic options' plan, or the exit status of a refusal.
std::variant<Plan, int> ClassicPlan(const Options& options, std::ostream& err)
{
    PasswordSettings settings;
    const FileProblem problem = options.settingsFile
                                    ? LoadSettingsFile(*options.settingsFile, settings)
                                    : FileProblem::None;
    if (problem != FileProblem::None) {
        err << Diagnostic(Format(Translate("Could not read the settings file %1$s: %2$s."),
                                 {Shown(*options.settingsFile), Reason(problem)}));
        return kExitFailure;
    }
    // --min-entropy chooses the length below; the policy is checked at the
    // longest, since only a length too short for it depends on the length.
    settings.length = options.minEntropy ? kMaxLength : options.length.value_or(settings.length);
    settings.caseMode = options.caseMode.value_or(settings.caseMode);
    settings.symbolMode = options.symbolMode.value_or(settings.symbolMode);
    // Requiring a symbol is what -s required means, unless -s itself says
    // otherwise (none then conflicts; only holds symbols anyway).
    if (!options.symbolMode && options.required[static_cast<std::size_t>(CharClass::Symbol)] > 0 &&
        settings.symbolMode == SYMBOLS_NONE) {
        settings.symbolMode = SYMBOLS_REQUIRED;
    }
    PasswordPolicy policy{settings, {}, options.required};
    policy.Exclude(options.excluded);
    if (const PolicyProblem problem = CheckPolicy(policy); problem.problem != Problem::None) {
        err << Diagnostic(problem.problem == Problem::TooManyRequired ? LimitMessage(policy)
                                                                      : Message(problem));
        return kExitUsage;
    }
    if (options.minEntropy) {
        const auto length = LengthForEntropy(PolicyRequest(policy), kMinLength, kMaxLength,
                                             *options.minEntropy, LengthsOf::Settings);
        if (const auto* refusal = std::get_if<std::string>(&length)) {
            err << Diagnostic(*refusal);
            return kExitUsage;
        }
        settings.length = policy.settings.length = std::get<std::uint32_t>(length);
    }
    Plan plan{PolicyRequest(policy), {}};
    // Seeded runs of plain settings keep the literal generation steps, and so
    // the output they always gave; everything else goes through the engine,
    // which has the same distribution and spends far fewer random bytes.
    if (options.seed && AddsNothing(policy)) {
        plan.literal = settings;
    }
    return plan;
}

// The options that the rules decide, which may not come with --rules.
std::optional<std::string_view> ConflictWithRules(const Options& options)
{
    if (options.caseMode) {
        return "--case";
    }
    if (options.symbolMode) {
        return "--symbols";
    }
    if (options.settingsFile) {
        return "--settings";
    }
    return std::nullopt;
}

std::variant<Plan, int> RulesPlan(const Options& options, std::ostream& err)
{
    if (const auto option = ConflictWithRules(options)) {
        err << UsageError(Format(Translate("--rules and %1$s cannot be given together: the rules "
                                           "decide the kinds of characters."),
                                 {*option}));
        return kExitUsage;
    }
    const auto parsed = ParsePasswordRules(*options.rules);
    if (const auto* error = std::get_if<RulesError>(&parsed)) {
        err << UsageError(Message(*error));
        return kExitUsage;
    }
    const PasswordRules& rules = std::get<PasswordRules>(parsed);
    if (const std::string note = IgnoredNote(rules); !note.empty()) {
        err << Diagnostic(note);
    }
    auto request = RulesRequest(
        rules, RulesOptions{options.length, CharSet(options.excluded), options.required});
    if (const auto* problem = std::get_if<RulesProblem>(&request)) {
        err << Diagnostic(Message(*problem));
        return kExitUsage;
    }
    StringRequest& chosen = std::get<StringRequest>(request);
    if (options.minEntropy) {
        // RulesRequest has refused the rules that allow no length.
        const auto range = std::get<RulesLengthRange>(RulesLengths(rules));
        const auto length =
            LengthForEntropy(chosen, range.min, range.max, *options.minEntropy, LengthsOf::Rules);
        if (const auto* refusal = std::get_if<std::string>(&length)) {
            err << Diagnostic(*refusal);
            return kExitUsage;
        }
        chosen.length = std::get<std::uint32_t>(length);
    }
    return Plan{chosen, {}};
}

// The text for a request that the engine refuses; after CheckPolicy, only
// the rules can ask for one that nothing meets.
std::string Refusal(RequestRefusal refusal, bool rules, std::uint32_t length)
{
    if (refusal != RequestRefusal::NoPassword) {
        return Message(refusal);
    }
    return rules ? Message(RulesProblem{RulesProblem::NoPassword, length})
                 : Message(Problem::InvalidMode);
}

// A run's plan made ready by the engine: its model, statistics and method
// (of which the literal steps use only the statistics, for --entropy).
struct ReadyPlan {
    Plan plan;
    PreparedRequest prepared;
};

// The plan step: the request from the options, made ready and reported
// (--entropy); or the exit status of a refusal, whose message has gone out.
std::variant<ReadyPlan, int> PlanRun(const Options& options, std::ostream& err)
{
    if (options.minEntropy && options.length) {
        err << UsageError(
            Translate("--min-entropy and --length cannot be given together: "
                      "--min-entropy chooses the length."));
        return kExitUsage;
    }
    auto planned = options.rules ? RulesPlan(options, err) : ClassicPlan(options, err);
    if (const int* status = std::get_if<int>(&planned)) {
        return *status;
    }
    Plan& plan = std::get<Plan>(planned);
    auto ready = Prepare(plan.request);
    if (const auto* refusal = std::get_if<RequestRefusal>(&ready)) {
        err << Diagnostic(Refusal(*refusal, options.rules.has_value(), plan.request.length));
        return kExitUsage;
    }
    ReadyPlan run{std::move(plan), std::get<PreparedRequest>(std::move(ready))};
    if (options.printEntropy) {
        err << FormatStrength({run.prepared.stats.shannonBits, run.prepared.stats.minEntropyBits});
        if (options.seed) {
            err << SeedEntropyNote();
        }
    }
    return run;
}

// The source step: the seed's fixed sequence, with its warning, or the
// system's source.
std::unique_ptr<RandomSource> OpenSource(const Options& options,
                                         const RandomSourceFactory& makeSystemSource,
                                         std::ostream& err)
{
    if (options.seed) {
        err << SeedWarning();
        return std::make_unique<LcgRandomSource>(*options.seed);
    }
    return makeSystemSource();
}

// The stream step: `count` passwords of the plan from `random`, by the
// literal steps or by the engine.
int StreamPasswords(ReadyPlan run, std::uint64_t count, RandomSource& random, std::ostream& out,
                    std::ostream& err)
{
    const std::uint32_t length = run.plan.request.length;
    if (run.plan.literal) {
        std::string password;
        CandidateSource candidates(random);
        return Stream(
            length, count,
            [&](char* to, std::size_t stride, std::size_t n) {
                for (std::size_t k = 0; k < n; ++k) {
                    const Problem problem =
                        GeneratePassword(*run.plan.literal, candidates, password);
                    if (problem != Problem::None) {
                        return Made{k, problem};
                    }
                    assert(password.size() == length && "a password has the length asked for");
                    std::copy(password.begin(), password.end(), to + k * stride);
                }
                return Made{n, Problem::None};
            },
            out, err);
    }
    StringSampler sampler(std::move(run.prepared), random);
    return Stream(
        length, count,
        [&sampler](char* to, std::size_t stride, std::size_t n) {
            const std::size_t made = sampler.Generate(to, stride, n);
            return Made{made, made < n ? Problem::RandomSourceFailed : Problem::None};
        },
        out, err);
}

// --help and --version.
int ShowInfo(Action action, std::ostream& out, std::ostream& err)
{
    if (action == Action::Help) {
        out << HelpText();
    } else {
        out << VersionText();
    }
    return out.flush() ? kExitOk : OutputFailed(out, err);
}

int RunUnguarded(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                 const RandomSourceFactory& makeSystemSource)
{
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.error.empty()) {
        err << UsageError(parsed.error);
        return kExitUsage;
    }
    const Options& options = parsed.options;
    if (options.action != Action::Generate) {
        return ShowInfo(options.action, out, err);
    }
    if (AsksForPassphrase(options)) {
        return RunPassphrase(options, out, err, makeSystemSource);
    }
    auto planned = PlanRun(options, err);
    if (const int* status = std::get_if<int>(&planned)) {
        return *status;
    }
    const std::unique_ptr<RandomSource> random = OpenSource(options, makeSystemSource, err);
    return StreamPasswords(std::get<ReadyPlan>(std::move(planned)), options.count, *random, out,
                           err);
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource)
{
    try {
        return RunUnguarded(args, out, err, makeSystemSource);
    } catch (const std::bad_alloc&) {
        // Whole blocks of passwords only have gone out; the message needs no
        // memory of its own.
        err << Diagnostic(Translate("Out of memory."));
        return kExitFailure;
    }
}

}  // namespace tarvolin::cli
