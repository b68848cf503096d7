#include "cli/cli_app.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/format.h"
#include "cli/shown.h"
#include "cli/help.h"
#include "cli/language.h"
#include "cli/options.h"
#include "cli/problem_messages.h"
#include "cli/rules_messages.h"
#include "cli/reader_aware_buffer.h"
#include "cli/regular_file.h"
#include "generator/classic/classic_generator.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/rules/rules_request.h"
#include "generator/engine/string_sampler.h"
#include "generator/policy/strength.h"
#include "orva_version.h"
#include "persistence/settings_format.h"

namespace tarvolin::cli {

namespace {

std::string SeedWarning()
{
    return Translate(
        "Note: --seed gives a predictable sequence, for reproducing output. Never use it for "
        "secret passwords.\n");
}

std::string SeedEntropyNote()
{
    return Translate(
        "Note: these figures are the settings' distribution, not the seed's. --seed output is "
        "fixed by one of 2^24 seeds, so its entropy is at most 24 bits.\n");
}

// The usage line that follows every usage error.
std::string TryHelp()
{
    return Translate("Try 'tarvolin --help' for more information.\n");
}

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

std::string Reason(FileProblem problem)
{
    switch (problem) {
    case FileProblem::None: break;
    case FileProblem::NotFound: return Translate("no such file");
    case FileProblem::AccessDenied: return Translate("permission denied");
    case FileProblem::NotRegular: return Translate("not a regular file");
    case FileProblem::LinkLoop: return Translate("too many levels of symbolic links");
    case FileProblem::ReadFailed: break;
    }
    return Translate("read error");
}

std::string FormatStrength(const Strength& strength)
{
    char line[96];
    std::snprintf(line, sizeof line, "entropy: %.2f bits, min-entropy: %.2f bits\n",
                  strength.shannonBits, strength.minEntropyBits);
    return line;
}

// A reader that has gone wants no more output and no message. Otherwise the
// message says how many whole passwords of `lineSize` bytes got out.
int OutputFailed(const std::ostream& out, std::ostream& err, std::uint64_t lineSize = 0)
{
    if (ReaderGone(out)) {
        return kExitFailure;
    }
    const std::uint64_t whole = lineSize == 0 ? 0 : BytesWritten(out) / lineSize;
    if (whole == 0) {
        err << Translate("Could not write to standard output.\n");
    } else {
        err << Format(TranslatePlural("Could not write to standard output; stopped after "
                                      "writing %1$s whole password.\n",
                                      "Could not write to standard output; stopped after "
                                      "writing %1$s whole passwords.\n",
                                      whole),
                      {std::to_string(whole)});
    }
    return kExitFailure;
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
            err << (made.problem == Problem::RandomSourceFailed ? RandomSourceFailedAfter(done)
                                                                : Message(made.problem))
                << '\n';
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

// The classic options' plan, or the exit status of a refusal.
std::variant<Plan, int> ClassicPlan(const Options& options, std::ostream& err)
{
    PasswordSettings settings;
    const FileProblem problem = options.settingsFile
                                    ? LoadSettingsFile(*options.settingsFile, settings)
                                    : FileProblem::None;
    if (problem != FileProblem::None) {
        err << Format(Translate("Could not read the settings file %1$s: %2$s.\n"),
                      {Shown(*options.settingsFile), Reason(problem)});
        return kExitFailure;
    }
    settings.length = options.length.value_or(settings.length);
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
        err << Message(problem) << '\n';
        return kExitUsage;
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
        err << Format(Translate("--rules and %1$s cannot be given together: the rules decide "
                                "the kinds of characters.\n"),
                      {*option})
            << TryHelp();
        return kExitUsage;
    }
    const auto parsed = ParsePasswordRules(*options.rules);
    if (const auto* error = std::get_if<RulesError>(&parsed)) {
        err << Message(*error) << '\n';
        return kExitUsage;
    }
    const PasswordRules& rules = std::get<PasswordRules>(parsed);
    err << IgnoredNote(rules);
    const auto request = RulesRequest(
        rules, RulesOptions{options.length, CharSet(options.excluded), options.required});
    if (const auto* problem = std::get_if<RulesProblem>(&request)) {
        err << Message(*problem) << '\n';
        return kExitUsage;
    }
    return Plan{std::get<StringRequest>(request), {}};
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

}  // namespace

namespace {

int RunUnguarded(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                 const RandomSourceFactory& makeSystemSource)
{
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.error.empty()) {
        err << parsed.error << '\n' << TryHelp();
        return kExitUsage;
    }
    const Options& options = parsed.options;
    if (options.action != Action::Generate) {
        if (options.action == Action::Help) {
            out << HelpText();
        } else {
            out << "tarvolin " << orva::kVersion << '\n';
        }
        return out.flush() ? kExitOk : OutputFailed(out, err);
    }

    const auto planned = options.rules ? RulesPlan(options, err) : ClassicPlan(options, err);
    if (const int* status = std::get_if<int>(&planned)) {
        return *status;
    }
    const Plan& plan = std::get<Plan>(planned);
    const std::uint32_t length = plan.request.length;
    auto ready = Prepare(plan.request);
    if (const auto* refusal = std::get_if<RequestRefusal>(&ready)) {
        err << Refusal(*refusal, options.rules.has_value(), length) << '\n';
        return kExitUsage;
    }
    PreparedRequest& prepared = std::get<PreparedRequest>(ready);

    if (options.printEntropy) {
        err << FormatStrength({prepared.stats.shannonBits, prepared.stats.minEntropyBits});
        if (options.seed) {
            err << SeedEntropyNote();
        }
    }
    std::unique_ptr<RandomSource> random;
    if (options.seed) {
        err << SeedWarning();
        random = std::make_unique<LcgRandomSource>(*options.seed);
    } else {
        random = makeSystemSource();
    }
    if (plan.literal) {
        std::string password;
        CandidateSource candidates(*random);
        return Stream(
            length, options.count,
            [&](char* to, std::size_t stride, std::size_t n) {
                for (std::size_t k = 0; k < n; ++k) {
                    const Problem problem = GeneratePassword(*plan.literal, candidates, password);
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
    StringSampler sampler(std::move(prepared), *random);
    return Stream(
        length, options.count,
        [&sampler](char* to, std::size_t stride, std::size_t n) {
            const std::size_t made = sampler.Generate(to, stride, n);
            return Made{made, made < n ? Problem::RandomSourceFailed : Problem::None};
        },
        out, err);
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
        err << Translate("Out of memory.\n");
        return kExitFailure;
    }
}

}  // namespace tarvolin::cli
