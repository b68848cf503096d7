#include "cli/cli_app.h"

#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/combined_rules.h"
#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/help.h"
#include "cli/language.h"
#include "cli/line_writer.h"
#include "cli/options.h"
#include "cli/passphrase_run.h"
#include "cli/password_run.h"
#include "cli/problem_messages.h"
#include "cli/rules_messages.h"
#include "cli/run_plan.h"
#include "cli/run_texts.h"
#include "cli/site_run.h"

namespace tarvolin::cli {

namespace {

// The message for options that cannot go together, built only when refusing.
std::string ConflictMessage(const Options& options, const Conflict& c)
{
    if (c.other != nullptr) {
        const char* text =
            c.mode == Mode::Passphrase
                ? Translate(
                      "%1$s and %2$s cannot be given together: both choose the number of "
                      "words.")
                : Translate("%1$s and %2$s cannot be given together: both choose the length.");
        return Format(text, {c.option->longName, c.other->longName});
    }
    if (c.mode == Mode::Passphrase) {
        return Format(Translate("%1$s cannot be given with a passphrase: the words decide the "
                                "length and the kinds of characters."),
                      {c.option->longName});
    }
    // The option that asked for the rules: --rules or --site, as typed first.
    std::string_view asker = "--rules";
    for (const std::string_view name : options.given) {
        if (FindOption(name)->asks == Mode::Rules) {
            asker = name;
            break;
        }
    }
    return Format(Translate("%1$s and %2$s cannot be given together: the rules decide the kinds "
                            "of characters."),
                  {asker, c.option->longName});
}

// Every --rules and the site's rules read and combined, with their notes;
// nothing when there are none, or the exit status of rules that cannot be
// read.
std::variant<std::optional<PasswordRules>, int> ReadRules(const Options& options, std::ostream& err)
{
    auto texts = RulesTexts(options, err);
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
Planned PlanRun(const Options& options, std::ostream& err)
{
    auto read = ReadRules(options, err);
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

// parse → plan (classic, rules or passphrase) → report → source → stream.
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
    if (options.strictSite && !options.site) {
        err << UsageError(Translate("--strict-site is given without --site."));
        return kExitUsage;
    }
    if (const auto conflict = FindConflict(options)) {
        err << UsageError(ConflictMessage(options, *conflict));
        return kExitUsage;
    }
    if (options.listSites) {
        return ListSites(out, err);
    }
    if (options.listWords) {
        auto read = ReadRules(options, err);
        if (const int* status = std::get_if<int>(&read)) {
            return *status;
        }
        return ListWords(options, std::get<std::optional<PasswordRules>>(read), out, err);
    }
    Planned planned = PlanRun(options, err);
    if (const int* status = std::get_if<int>(&planned)) {
        return *status;
    }
    const std::unique_ptr<RandomSource> random = OpenSource(options, makeSystemSource, err);
    return Stream(std::get<Plan>(planned).open(*random), options.count, out, err);
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource)
{
    int status = kExitFailure;
    try {
        status = RunUnguarded(args, out, err, makeSystemSource);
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
