#include "cli/cli_app.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "cli/options.h"
#include "cli/rules_messages.h"
#include "cli/reader_aware_buffer.h"
#include "cli/regular_file.h"
#include "generator/messages.h"
#include "generator/password_generator.h"
#include "generator/policy_check.h"
#include "generator/policy_tables.h"
#include "generator/rules_request.h"
#include "generator/string_sampler.h"
#include "generator/strength.h"
#include "orva_version.h"
#include "persistence/settings_format.h"

namespace tarvolin::cli {

namespace {

// The help names the limits that the options enforce.
const std::string& HelpText()
{
    static const std::string text =
        "使い方: tarvolin [オプション]\n"
        "ランダムなパスワードを作成し、1行に1つずつ標準出力に書き出します。\n"
        "\n"
        "  -l, --length N         文字数 (1から65535、既定は8)\n"
        "  -c, --case MODE        upper (大文字のみ)、lower (小文字のみ)、both (両方可、既定)\n"
        "  -s, --symbols MODE     none (記号は入れない、既定)、required (必ず記号を入れる)、\n"
        "                         only (すべて記号)\n"
        "  -n, --count N          作成する個数 (既定は1)\n"
        "  -x, --exclude CHARS    CHARS の文字を使わない (ASCII のみ、繰り返し指定で追加)\n"
        "  -B, --no-ambiguous     見間違えやすい 0 O 1 I l | を使わない\n"
        "      --require CLASSES  upper、lower、digit、symbol をコンマ区切りで指定し、\n"
        "                         それぞれを必ず1文字以上入れる。digit=2 のように個数を\n"
        "                         付けるとその数以上 (-s required は symbol と同じ)\n"
        "      --rules RULES      サイトのパスワード規則 (passwordrules の書式) を満たす\n"
        "                         パスワードを作る。-c、-s、--settings とは併用できない\n"
        "      --settings FILE    設定ファイル (Tarvolin.CFG 形式) から設定を読み込む\n"
        "      --entropy          エントロピーと最小エントロピーを標準エラー出力に書く\n"
        "      --seed N           再現用の固定系列 (0から4294967295) を使う。秘密には使えない\n"
        "                         効くのは N を2^24で割った余りだけで、系列は2^24バイトで一巡する\n"
        "  -h, --help             この説明を表示する\n"
        "      --version          バージョンを表示する\n"
        "\n"
        "--rules の例: --rules 'minlength: 8; maxlength: 16; required: upper; required: digit;\n"
        "  required: [!#$%&*@^]; allowed: lower; max-consecutive: 2'\n"
        "  規則を満たす同じ長さの文字列のどれもが同じ確率で選ばれます。文字は ! から ~ までの\n"
        "  ASCII で、空白は [ ] のように文字クラスで指定したときだけ使います。文字数は -l で\n"
        "  指定し (minlength から maxlength まで)、指定しなければ" +
        std::to_string(kDefaultRulesLength) +
        "を規則の範囲に収めた値です。\n"
        "  最長は" +
        std::to_string(kMaxRulesLength) +
        "文字です。正確な数え上げの手間は長さの2乗で増えるため、どの\n"
        "  パスワードも10ミリ秒未満で作れる長さに抑えています。\n"
        "\n"
        "終了コード: 0 成功、1 乱数またはファイルの失敗、2 使い方の誤りまたは作成できない設定\n";
    return text;
}

constexpr std::string_view kSeedWarning =
    "注意: --seed の出力は再現用の予測できる系列です。秘密のパスワードには使わないでください。\n";

constexpr std::string_view kSeedEntropyNote =
    "注意: この値は設定による分布のもので、シードのものではありません。--seed の出力は"
    "2^24通りのシードで決まるため、エントロピーは最大24ビットです。\n";

constexpr std::string_view kStdoutFailed = "標準出力に書き込めませんでした。\n";

std::filesystem::path Utf8Path(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Anything but a readable regular file is an error.
bool LoadSettingsFile(const std::string& file, PasswordSettings& settings)
{
    return ReadSettings(
        [path = Utf8Path(file)](std::span<std::uint8_t> buffer) {
            return ReadRegularFileStart(path, buffer);
        },
        settings);
}

std::string FormatStrength(const Strength& strength)
{
    char line[96];
    std::snprintf(line, sizeof line, "entropy: %.2f bits, min-entropy: %.2f bits\n",
                  strength.shannonBits, strength.minEntropyBits);
    return line;
}

// A reader that has gone wants no more output and no message.
int OutputFailed(const std::ostream& out, std::ostream& err)
{
    if (!ReaderGone(out)) {
        err << kStdoutFailed;
    }
    return kExitFailure;
}

// Writes passwords in large blocks so that a long run costs little more than
// the draws themselves, and never holds more than one block.
// makePassword(password) makes one password into its argument (storage
// reused); a template, so the per-password call is direct.
template <class MakePassword>
int Stream(std::uint32_t length, std::uint64_t count, MakePassword&& makePassword,
           std::ostream& out, std::ostream& err)
{
    constexpr std::size_t kBlock = 1 << 16;
    std::string block;
    block.reserve(kBlock + length + 1);
    std::string password;
    const auto flush = [&] {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
        return static_cast<bool>(out);
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        if (const Problem problem = makePassword(password); problem != Problem::None) {
            if (!flush()) {
                return OutputFailed(out, err);
            }
            err << MessageAfter(problem, i) << '\n';
            return kExitFailure;
        }
        block += password;
        block += '\n';
        if (block.size() >= kBlock && !flush()) {
            return OutputFailed(out, err);
        }
    }
    if (!flush() || !out.flush()) {
        return OutputFailed(out, err);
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
    if (options.settingsFile && !LoadSettingsFile(*options.settingsFile, settings)) {
        err << "設定ファイル " << *options.settingsFile << " を読み込めませんでした。\n";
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
        err << "--rules と " << *option
            << " は同時に指定できません。文字の種類は規則が決めます。\n使い方は tarvolin --help "
               "で確認できます。\n";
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
    if (refusal == RequestRefusal::TooComplex) {
        return std::string(Message(Problem::TooManyRequired));
    }
    return rules ? Message(RulesProblem{RulesProblem::NoPassword, length})
                 : std::string(Message(Problem::InvalidMode));
}

}  // namespace

int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource)
{
    const ParseResult parsed = ParseArguments(args);
    if (!parsed.error.empty()) {
        err << parsed.error << "\n使い方は tarvolin --help で確認できます。\n";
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
    auto ready = Prepare(plan.request, options.count);
    if (const auto* refusal = std::get_if<RequestRefusal>(&ready)) {
        err << Refusal(*refusal, options.rules.has_value(), length) << '\n';
        return kExitUsage;
    }
    const PreparedRequest& prepared = std::get<PreparedRequest>(ready);

    if (options.printEntropy) {
        err << FormatStrength({prepared.stats.shannonBits, prepared.stats.minEntropyBits});
        if (options.seed) {
            err << kSeedEntropyNote;
        }
    }
    std::unique_ptr<RandomSource> random;
    if (options.seed) {
        err << kSeedWarning;
        random = std::make_unique<LcgRandomSource>(*options.seed);
    } else {
        random = makeSystemSource();
    }
    if (plan.literal) {
        return Stream(
            length, options.count,
            [&](std::string& password) {
                return GeneratePassword(*plan.literal, *random, password);
            },
            out, err);
    }
    StringSampler sampler(prepared, *random);
    return Stream(
        length, options.count,
        [&sampler](std::string& password) {
            return sampler.Generate(password) ? Problem::None : Problem::RandomSourceFailed;
        },
        out, err);
}

}  // namespace tarvolin::cli
