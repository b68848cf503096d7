#include "cli/cli_app.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "cli/options.h"
#include "cli/reader_aware_buffer.h"
#include "cli/regular_file.h"
#include "generator/messages.h"
#include "generator/password_generator.h"
#include "generator/policy_check.h"
#include "generator/policy_sampler.h"
#include "generator/strength.h"
#include "orva_version.h"
#include "persistence/settings_format.h"

namespace tarvolin::cli {

namespace {

constexpr std::string_view kHelp =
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
    "                         それぞれを必ず1文字以上入れる (-s required は symbol と同じ)\n"
    "      --settings FILE    設定ファイル (Tarvolin.CFG 形式) から設定を読み込む\n"
    "      --entropy          エントロピーと最小エントロピーを標準エラー出力に書く\n"
    "      --seed N           再現用の固定系列 (0から4294967295) を使う。秘密には使えない\n"
    "                         効くのは N を2^24で割った余りだけで、系列は2^24バイトで一巡する\n"
    "  -h, --help             この説明を表示する\n"
    "      --version          バージョンを表示する\n"
    "\n"
    "終了コード: 0 成功、1 乱数またはファイルの失敗、2 使い方の誤りまたは作成できない設定\n";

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
            out << kHelp;
        } else {
            out << "tarvolin " << orva::kVersion << '\n';
        }
        return out.flush() ? kExitOk : OutputFailed(out, err);
    }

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
    if (!options.symbolMode && options.required.Has(CharClass::Symbol) &&
        settings.symbolMode == SYMBOLS_NONE) {
        settings.symbolMode = SYMBOLS_REQUIRED;
    }
    PasswordPolicy policy{settings, {}, options.required};
    policy.Exclude(options.excluded);
    if (const PolicyProblem problem = CheckPolicy(policy); problem.problem != Problem::None) {
        err << Message(problem) << '\n';
        return kExitUsage;
    }

    if (options.printEntropy) {
        err << FormatStrength(*ComputePolicyStrength(policy));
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
    // Seeded runs of plain settings keep the literal generation steps, and so
    // the output they always gave; everything else goes through the policy
    // sampler, which has the same distribution and spends far fewer random bytes.
    if (options.seed && AddsNothing(policy)) {
        return Stream(
            settings.length, options.count,
            [&](std::string& password) { return GeneratePassword(settings, *random, password); },
            out, err);
    }
    PolicySampler sampler(policy, *random);
    return Stream(
        settings.length, options.count,
        [&sampler](std::string& password) { return sampler.Generate(password); }, out, err);
}

}  // namespace tarvolin::cli
