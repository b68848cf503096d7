#include "cli/password_run.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/language.h"
#include "cli/min_entropy.h"
#include "cli/problem_messages.h"
#include "cli/regular_file.h"
#include "cli/rules_messages.h"
#include "cli/run_texts.h"
#include "cli/shown.h"
#include "generator/classic/classic_generator.h"
#include "generator/engine/string_sampler.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/rules/rules_request.h"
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

// A policy beyond the engine's limits: the engine names the one it passes.
std::string LimitMessage(const PasswordPolicy& policy)
{
    const auto refused = Prepare(PolicyRequest(policy));
    const auto* limit = std::get_if<RequestRefusal>(&refused);
    return limit ? Message(*limit) : Message(Problem::TooManyRequired);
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

// Fixed-length lines straight into the writer's block, a block at a time.
template <class Fill>
MakeLines BlockMaker(std::uint32_t length, Fill fill)
{
    return [length, fill = std::move(fill)](LineWriter& writer, std::uint64_t n) mutable {
        const auto lines =
            static_cast<std::size_t>(std::min<std::uint64_t>(n, writer.LinesThatFit(length)));
        char* to = writer.AddLines(lines, length);
        const Made made = fill(to, std::size_t{length} + 1, lines);
        writer.DropLines(lines - static_cast<std::size_t>(made.count));
        return made;
    };
}

// The engine's draws; for seeded plain settings, the literal generation
// steps instead, which keep the output those always gave.
Plan MakePlan(StringRequest request, PreparedRequest prepared,
              std::optional<PasswordSettings> literal)
{
    const Strength strength{prepared.stats.shannonBits, prepared.stats.minEntropyBits};
    const std::uint32_t length = request.length;
    auto ready = std::make_shared<PreparedRequest>(std::move(prepared));
    if (literal) {
        return {
            strength, [length, settings = *literal](RandomSource& random) {
                auto candidates = std::make_shared<CandidateSource>(random);
                return BlockMaker(length, [=, password = std::string()](
                                              char* to, std::size_t stride, std::size_t n) mutable {
                    for (std::size_t k = 0; k < n; ++k) {
                        const Problem problem = GeneratePassword(settings, *candidates, password);
                        if (problem != Problem::None) {
                            return Made{k, problem};
                        }
                        assert(password.size() == length && "a password has the length");
                        std::copy(password.begin(), password.end(), to + k * stride);
                    }
                    return Made{n, Problem::None};
                });
            }};
    }
    return {strength, [length, ready](RandomSource& random) {
                auto sampler = std::make_shared<StringSampler>(*ready, random);
                return BlockMaker(length, [sampler](char* to, std::size_t stride, std::size_t n) {
                    const std::size_t made = sampler->Generate(to, stride, n);
                    return Made{made, made < n ? Problem::RandomSourceFailed : Problem::None};
                });
            }};
}

// The request made ready, or the exit status of the engine's refusal.
Planned Ready(StringRequest request, std::optional<PasswordSettings> literal, bool rules,
              std::ostream& err)
{
    auto ready = Prepare(request);
    if (const auto* refusal = std::get_if<RequestRefusal>(&ready)) {
        err << Diagnostic(Refusal(*refusal, rules, request.length));
        return kExitUsage;
    }
    return MakePlan(std::move(request), std::get<PreparedRequest>(std::move(ready)),
                    std::move(literal));
}

}  // namespace

Planned ClassicPlan(const Options& options, std::ostream& err)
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
                                                                      : Message(problem, policy));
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
    // Seeded runs of plain settings keep the literal generation steps, and so
    // the output they always gave; everything else goes through the engine,
    // which has the same distribution and spends far fewer random bytes.
    std::optional<PasswordSettings> literal;
    if (options.seed && AddsNothing(policy)) {
        literal = settings;
    }
    return Ready(PolicyRequest(policy), literal, false, err);
}

Planned RulesPlan(const Options& options, const PasswordRules& rules, std::ostream& err)
{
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
    return Ready(chosen, std::nullopt, true, err);
}

}  // namespace tarvolin::cli
