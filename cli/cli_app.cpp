#include "cli/cli_app.h"

#include <memory>
#include <new>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/combined_rules.h"
#include "cli/config_layers.h"
#include "cli/config_load.h"
#include "cli/config_messages.h"
#include "cli/conflict_message.h"
#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/help.h"
#include "cli/language.h"
#include "cli/line_writer.h"
#include "cli/options.h"
#include "cli/option_layers.h"
#include "cli/passphrase_run.h"
#include "cli/password_run.h"
#include "cli/problem_messages.h"
#include "cli/profile_list.h"
#include "cli/rules_messages.h"
#include "cli/run_plan.h"
#include "cli/run_texts.h"
#include "cli/site_run.h"

namespace tarvolin::cli {

namespace {

// Every --rules and the site's rules read and combined, with their notes;
// nothing when there are none, or the exit status of rules that cannot be
// read.
std::variant<std::optional<PasswordRules>, int> ReadRules(const Options& options,
                                                          const SiteTable& sites, std::ostream& err)
{
    auto texts = RulesTexts(options, sites, err);
    if (const int* status = std::get_if<int>(&texts)) {
        return *status;
    }
    const auto& given = std::get<std::vector<std::string>>(texts);
    if (given.empty()) {
        return std::nullopt;
    }
    auto combined = CombinedRules(given);
    if (const auto* error = std::get_if<RulesTextError>(&combined)) {
        err << UsageError(Message(*error, options.rules.size()));
        return kExitUsage;
    }
    PasswordRules& rules = std::get<PasswordRules>(combined);
    if (const std::string refusal = TooLargeMessage(rules); !refusal.empty()) {
        err << Diagnostic(refusal);
        return kExitUsage;
    }
    for (const std::string& note : {IgnoredNote(rules), RequiredOnlyNote(rules)}) {
        if (!note.empty()) {
            err << Diagnostic(note);
        }
    }
    return std::optional<PasswordRules>(std::move(rules));
}

// The plan step: the rules, the plan of the options' mode, and the report
// (--entropy).
Planned PlanRun(const Options& options, const SiteTable& sites, std::ostream& err)
{
    auto read = ReadRules(options, sites, err);
    if (const int* status = std::get_if<int>(&read)) {
        return *status;
    }
    const auto& rules = std::get<std::optional<PasswordRules>>(read);
    Planned planned = ModeOf(options) == Mode::Passphrase ? PassphrasePlan(options, rules, err)
                      : rules                             ? RulesPlan(options, *rules, err)
                                                          : ClassicPlan(options, err);
    if (const Plan* plan = std::get_if<Plan>(&planned); plan && options.printEntropy) {
        err << FormatStrength(plan->strength);
        if (options.seed) {
            err << SeedEntropyNote();
        }
    }
    return planned;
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

// The stream step: `count` lines, each block written as it fills. A failure
// says how many whole lines got out.
int Stream(const MakeLines& make, std::uint64_t count, std::ostream& out, std::ostream& err)
{
    LineWriter writer(out, err);
    for (std::uint64_t done = 0; done < count;) {
        const Made made = make(writer, count - done);
        done += made.count;
        if (made.problem != Problem::None) {
            // What was made goes out first, so that the count is of lines out.
            if (!writer.Finish()) {
                return kExitFailure;
            }
            err << Diagnostic(made.problem == Problem::RandomSourceFailed
                                  ? RandomSourceFailedAfter(done)
                                  : Message(made.problem));
            return kExitFailure;
        }
        if (!writer.Write()) {
            return kExitFailure;
        }
    }
    return writer.Finish() ? kExitOk : kExitFailure;
}

// --help and --version.
int ShowInfo(Action action, std::ostream& out, std::ostream& err)
{
    if (action == Action::Help) {
        out << HelpText();
    } else {
        out << VersionText();
    }
    return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
}

// The checks of the command line on its own: what a file cannot change.
std::optional<std::string> CommandLineFault(const Options& options)
{
    if (options.configFile && options.noConfig) {
        return Translate("--config and --no-config cannot be given together.");
    }
    if (const auto conflict = FindConflict(options)) {
        return ConflictMessage(options, *conflict);
    }
    return std::nullopt;
}

// The options in effect: the file's [default], the profile named, then the
// command line; or the exit status of an unknown profile.
std::variant<Options, int> EffectiveOptions(const ParseResult& parsed,
                                            const std::optional<ConfigLayers>& config,
                                            std::ostream& err)
{
    std::vector<Layer> layers;
    if (config) {
        layers.push_back(config->defaults);
    }
    if (const auto& name = parsed.options.profile) {
        const Layer* profile = config ? FindProfile(*config, *name) : nullptr;
        if (profile == nullptr) {
            err << Diagnostic(
                config ? UnknownProfileMessage(*name, config->file, ProfileNames(*config))
                       : UnknownProfileMessage(*name, {}, {}));
            return kExitUsage;
        }
        layers.push_back(*profile);
    }
    layers.push_back({parsed.given, {}});
    return OptionsOf(Layered(layers));
}

// The run of the options in effect: a list, or plan → report → source →
// stream.
int RunOptions(const Options& options, const SiteTable& sites, std::ostream& out, std::ostream& err,
               const RandomSourceFactory& makeSystemSource)
{
    if (options.listSites) {
        return ListSites(sites, out, err);
    }
    if (options.listWords) {
        auto read = ReadRules(options, sites, err);
        if (const int* status = std::get_if<int>(&read)) {
            return *status;
        }
        return ListWords(options, std::get<std::optional<PasswordRules>>(read), out, err);
    }
    Planned planned = PlanRun(options, sites, err);
    if (const int* status = std::get_if<int>(&planned)) {
        return *status;
    }
    const std::unique_ptr<RandomSource> random = OpenSource(options, makeSystemSource, err);
    return Stream(std::get<Plan>(planned).open(*random), options.count, out, err);
}

// parse → the configuration file → the options in effect → their run.
int RunUnguarded(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
                 const RandomSourceFactory& makeSystemSource, const RunEnvironment& environment)
{
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.error.empty()) {
        err << UsageError(parsed.error);
        return kExitUsage;
    }
    if (parsed.options.action != Action::Generate) {
        return ShowInfo(parsed.options.action, out, err);
    }
    if (const auto fault = CommandLineFault(parsed.options)) {
        err << UsageError(*fault);
        return kExitUsage;
    }
    auto loaded = LoadConfig(parsed.options, environment.userConfig, err);
    if (const int* status = std::get_if<int>(&loaded)) {
        return *status;
    }
    const auto& config = std::get<std::optional<ConfigLayers>>(loaded);
    if (parsed.options.listProfiles) {
        return ListProfiles(config, out, err);
    }
    auto effective = EffectiveOptions(parsed, config, err);
    if (const int* status = std::get_if<int>(&effective)) {
        return *status;
    }
    // A site may come from the file; a file's strict-site waits for a site.
    if (parsed.options.strictSite && !std::get<Options>(effective).site) {
        err << UsageError(Translate("--strict-site is given without --site."));
        return kExitUsage;
    }
    const Options& options = std::get<Options>(effective);
    // The built-in sites are read only for a run that names a site or lists them.
    const SiteTable sites = options.site || options.listSites
                                ? SitesWith(config ? std::span<const SiteRules>(config->sites)
                                                   : std::span<const SiteRules>())
                                : SiteTable();
    return RunOptions(options, sites, out, err, makeSystemSource);
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource)
{
    return Run(args, out, err, makeSystemSource, RunEnvironment{});
}

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource, const RunEnvironment& environment)
{
    int status = kExitFailure;
    try {
        status = RunUnguarded(args, out, err, makeSystemSource, environment);
    } catch (const std::bad_alloc&) {
        // Whole blocks of passwords only have gone out; the message needs no
        // memory of its own.
        err << Diagnostic(Translate("Out of memory."));
    }
    // A message or a figure asked for (--entropy) that was lost is a failure
    // too, though nothing is left to say so.
    return status == kExitOk && !err.flush() ? kExitFailure : status;
}

}  // namespace tarvolin::cli
