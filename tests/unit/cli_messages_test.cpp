// Every text of the command line in both of its languages: English under the
// C locale, and Japanese, word for word, under a Japanese one, however the
// environment asks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_app.h"
#include "cli/format.h"
#include "cli/help.h"
#include "cli/language.h"
#include "cli/problem_messages.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"
#include "tests/unit/user_language.h"

namespace tarvolin::cli {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// The ways a user asks for each language.
const Variables kEnglish[] = {{{"LC_ALL", "C"}}, {{"LANGUAGE", "ja"}, {"LC_ALL", "C"}}};
const Variables kJapanese[] = {{{"LC_ALL", "ja_JP.UTF-8"}},
                               {{"LANGUAGE", "ja"}, {"LANG", "ja_JP.UTF-8"}}};

std::string Describe(const Variables& variables)
{
    std::string text;
    for (const auto& [name, value] : variables) {
        text += name + "=" + value + " ";
    }
    return text;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

enum class Setup {
    Plain,
    NoRandomness,
    RandomnessEnds,
    OutOfMemory,
    StdoutFull,
    StdoutTakesOneLine,  // then fails: 9 bytes, one password of 8 and its newline
    StdoutTakes70000Bytes,
};

test::Outcome RunIn(const std::vector<std::string>& args, Setup setup)
{
    test::FillingBuffer full(0);
    test::FillingBuffer oneLine(9);
    test::FillingBuffer partWay(70000);
    std::streambuf* out = nullptr;
    switch (setup) {
    case Setup::StdoutFull: out = &full; break;
    case Setup::StdoutTakesOneLine: out = &oneLine; break;
    case Setup::StdoutTakes70000Bytes: out = &partWay; break;
    default: break;
    }
    return test::RunCliWith(
        args,
        [setup]() -> std::unique_ptr<RandomSource> {
            switch (setup) {
            case Setup::NoRandomness: return std::make_unique<test::FailingSource>();
            case Setup::RandomnessEnds: return std::make_unique<test::SeededSource>(7, 2);
            case Setup::OutOfMemory: return std::make_unique<test::ThrowingSource>();
            default: return std::make_unique<test::SeededSource>(7);
            }
        },
        out);
}

// How a run ends: a usage error is followed by the line that points to --help.
enum class Ends { UsageError, Refused, Failure, Ok };

struct Said {
    std::vector<std::string> args;
    Ends ends;
    // The whole of standard error; "%1$s" stands for the count of passwords
    // written before the source failed.
    const char* english;
    const char* japanese;
    Setup setup = Setup::Plain;
    // "%2$s" stands for characters of the input outside ASCII: written as
    // they are where the output is UTF-8, otherwise by their codes.
    const char* quotedAsIs = "";
    const char* quotedAsCodes = "";
};

const Said kSaid[] = {
    // Usage errors.
    {{"--bogus"}, Ends::UsageError, "Unknown option: --bogus\n", "不明なオプションです: --bogus\n"},
    {{"-l"}, Ends::UsageError, "Option -l needs a value.\n", "オプション -l には値が必要です。\n"},
    {{"--help=x"},
     Ends::UsageError,
     "Option --help takes no value.\n",
     "オプション --help は値を取りません。\n"},
    {{"-l", "0"},
     Ends::UsageError,
     "The length must be a whole number from 1 to 65535.\n",
     "文字数は1から65535までの整数を入力してください。\n"},
    {{"-c", "title"},
     Ends::UsageError,
     "--case takes upper, lower or both.\n",
     "--case には upper、lower、both のいずれかを指定してください。\n"},
    {{"-s", "some"},
     Ends::UsageError,
     "--symbols takes none, required or only.\n",
     "--symbols には none、required、only のいずれかを指定してください。\n"},
    {{"-n", "0"},
     Ends::UsageError,
     "--count takes a whole number from 1 to 18446744073709551615.\n",
     "--count には1から18446744073709551615までの整数を指定してください。\n"},
    {{"-x", "é"},
     Ends::UsageError,
     "--exclude takes ASCII characters only.\n",
     "--exclude には ASCII 文字だけを指定してください。\n"},
    {{"--require", "Upper"},
     Ends::UsageError,
     "--require takes upper, lower, digit and symbol, separated by commas. A count from 1 to "
     "65535 may follow one, as in digit=2.\n",
     "--require には upper、lower、digit、symbol をコンマで区切って指定してください。個数は "
     "digit=2 のように1から65535までで付けられます。\n"},
    {{"--settings="},
     Ends::UsageError,
     "--settings takes the path of a settings file.\n",
     "--settings には設定ファイルのパスを指定してください。\n"},
    {{"--seed", "-1"},
     Ends::UsageError,
     "--seed takes a whole number from 0 to 4294967295.\n",
     "--seed には0から4294967295までの整数を指定してください。\n"},
    // Requests that no password meets.
    {{"-c", "upper", "--require", "lower"},
     Ends::Refused,
     "Requiring lower case letters conflicts with --case upper.\n",
     "小文字を必ず入れる指定は、「大文字のみ」の設定と両立しません。\n"},
    {{"-c", "lower", "--require", "upper"},
     Ends::Refused,
     "Requiring upper case letters conflicts with --case lower.\n",
     "大文字を必ず入れる指定は、「小文字のみ」の設定と両立しません。\n"},
    {{"-s", "none", "--require", "symbol"},
     Ends::Refused,
     "Requiring symbols conflicts with --symbols none.\n",
     "記号を必ず入れる指定は、「記号は入れない」の設定と両立しません。\n"},
    {{"-s", "only", "--require", "digit"},
     Ends::Refused,
     "Requiring digits conflicts with --symbols only.\n",
     "数字を必ず入れる指定は、「すべて記号」の設定と両立しません。\n"},
    {{"-x", "0123456789", "--require", "digit"},
     Ends::Refused,
     "The settings require digits, but all of them are excluded.\n",
     "数字を必ず入れる指定がありますが、数字はすべて除外されています。\n"},
    {{"-l", "3", "--require", "upper,lower,digit,symbol"},
     Ends::Refused,
     "To require upper case letters, lower case letters, digits, symbols, make the length at "
     "least 4.\n",
     "大文字、小文字、数字、記号を必ず入れるには、文字数を4以上にしてください。\n"},
    {{"-c", "lower", "-x", "abcdefghijklmnopqrstuvwxyz"},
     Ends::Refused,
     "Every letter that may come first is excluded. Exclude fewer characters.\n",
     "先頭に置ける英字がすべて除外されています。除外する文字を減らしてください。\n"},
    {{"-s", "only", "-x", test::kSymbols},
     Ends::Refused,
     "Every symbol is excluded. Exclude fewer characters.\n",
     "使える記号がすべて除外されています。除外する文字を減らしてください。\n"},
    {{"--rules", "allowed: lower", "--require", "lower=65"},
     Ends::Refused,
     "Too many required characters. Require fewer classes or smaller counts.\n",
     "必ず入れる文字の指定が多すぎます。指定する文字種か個数を減らしてください。\n"},
    {{"--rules",
      "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
      "required: [g]; required: [h]; required: [i]; required: [j]; required: [k]"},
     Ends::Refused,
     "The requirements make more than 1024 combinations of required characters to track, the "
     "most the generator follows.\n",
     "必ず入れる文字のまだ足りない分の組み合わせが、扱える上限の1024通りを超えています。\n"},
    {{"--rules",
      "allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
      "required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; required: [j]; "
      "max-consecutive: 2",
      "-l", "50"},
     Ends::Refused,
     "No exact way of drawing these passwords keeps within 10 ms a password, the generator's "
     "bound.\n",
     "このパスワードを正確に作る方法はどれも、1個あたり10ミリ秒という上限に収まりません。\n"},
    // Files, the random source and standard output.
    {{"--settings", "/no/such/Tarvolin.CFG"},
     Ends::Failure,
     "Could not read the settings file /no/such/Tarvolin.CFG: no such file.\n",
     "設定ファイル /no/such/Tarvolin.CFG を読み込めませんでした (ファイルがありません)。\n"},
    {{"--settings", "."},
     Ends::Failure,
     "Could not read the settings file .: not a regular file.\n",
     "設定ファイル . を読み込めませんでした (通常のファイルではありません)。\n"},
    {{"--\x1b[31mred"},
     Ends::UsageError,
     "Unknown option: --\\e[31mred\n",
     "不明なオプションです: --\\e[31mred\n"},
    {{"-n", "3"}, Ends::Failure, "Out of memory.\n", "メモリが足りません。\n", Setup::OutOfMemory},
    {{"-n", "20000", "-l", "8"},
     Ends::Failure,
     "Could not write to standard output; stopped after writing 1 whole password.\n",
     "標準出力に書き込めませんでした。パスワードを1個書き出したところで止めました。\n",
     Setup::StdoutTakesOneLine},
    {{"-n", "20000", "-l", "8"},
     Ends::Failure,
     "Could not write to standard output; stopped after writing 7777 whole passwords.\n",
     "標準出力に書き込めませんでした。パスワードを7777個書き出したところで止めました。\n",
     Setup::StdoutTakes70000Bytes},
    {{"-n", "5"},
     Ends::Failure,
     "Could not get random numbers. No password was made.\n",
     "乱数を取得できませんでした。パスワードは作成されていません。\n",
     Setup::NoRandomness},
    {{"-n", "100000"},
     Ends::Failure,
     "Could not get random numbers; stopped after writing %1$s passwords.\n",
     "乱数を取得できませんでした。パスワードを%1$s個書き出したところで止めました。\n",
     Setup::RandomnessEnds},
    {{"-n", "3"},
     Ends::Failure,
     "Could not write to standard output.\n",
     "標準出力に書き込めませんでした。\n",
     Setup::StdoutFull},
    // The notes beside the passwords.
    {{"--seed", "5", "--entropy", "-l", "10"},
     Ends::Ok,
     "entropy: 59.29 bits, min-entropy: 59.29 bits\n"
     "Note: these figures are the settings' distribution, not the seed's. --seed output is "
     "fixed by one of 2^24 seeds, so its entropy is at most 24 bits.\n"
     "Note: --seed gives a predictable sequence, for reproducing output. Never use it for "
     "secret passwords.\n",
     "entropy: 59.29 bits, min-entropy: 59.29 bits\n"
     "注意: この値は設定による分布のもので、シードのものではありません。--seed の出力は2^24通り"
     "のシードで決まるため、エントロピーは最大24ビットです。\n"
     "注意: --seed の出力は再現用の予測できる系列です。秘密のパスワードには使わないでください。\n"},
    {{"--rules", "required: [a’£]; required: [\x1b]", "-l", "4"},
     Ends::Ok,
     "Note: the characters outside ASCII in the rules' character classes, %2$s \\e, were "
     "ignored.\n",
     "注意: 規則の文字クラスにある ASCII 以外の文字 %2$s \\e は無視しました。\n",
     Setup::Plain,
     "’ £",
     "U+2019 U+00A3"},
    // Site rules that cannot be read.
    {{"--rules", "allowed: lower", "-c", "upper"},
     Ends::UsageError,
     "--rules and --case cannot be given together: the rules decide the kinds of "
     "characters.\n",
     "--rules と --case は同時に指定できません。文字の種類は規則が決めます。\n"},
    {{"--rules", ";"},
     Ends::Refused,
     "--rules, character 1: expected a property name (required, allowed, max-consecutive, "
     "minlength, maxlength).\n",
     "--rules の1文字目: プロパティ名 (required、allowed、max-consecutive、minlength、maxlength) "
     "が必要です。\n"},
    {{"--rules", "colour: red"},
     Ends::Refused,
     "--rules, character 1: \"colour\" is not a property of the rules. Use required, allowed, "
     "max-consecutive, minlength or maxlength.\n",
     "--rules の1文字目: 「colour」は規則のプロパティではありません。required、allowed、"
     "max-consecutive、minlength、maxlength のいずれかを指定してください。\n"},
    {{"--rules", "minlength 8"},
     Ends::Refused,
     "--rules, character 10: expected \":\" after minlength.\n",
     "--rules の10文字目: minlength の後に「:」が必要です。\n"},
    {{"--rules", "required: uppercase"},
     Ends::Refused,
     "--rules, character 11: \"uppercase\" is not a character class. Expected upper, lower, "
     "digit, special, ascii-printable, unicode or [...].\n",
     "--rules の11文字目: 「uppercase」は文字クラスではありません。upper、lower、digit、"
     "special、ascii-printable、unicode か [...] が必要です。\n"},
    {{"--rules", "required: 5"},
     Ends::Refused,
     "--rules, character 11: expected upper, lower, digit, special, ascii-printable, unicode "
     "or [...].\n",
     "--rules の11文字目: upper、lower、digit、special、ascii-printable、unicode か [...] "
     "が必要です。\n"},
    {{"--rules", "required: [abc"},
     Ends::Refused,
     "--rules, character 15: expected \"]\" to close the character class.\n",
     "--rules の15文字目: 文字クラスを閉じる「]」が必要です。\n"},
    {{"--rules", "allowed: [a-z]"},
     Ends::Refused,
     "--rules, character 12: \"-\" can only come first in a character class.\n",
     "--rules の12文字目: 文字クラスの「-」は先頭にしか置けません。\n"},
    {{"--rules", "required: upper,"},
     Ends::Refused,
     "--rules, character 17: expected a character class after \",\".\n",
     "--rules の17文字目: 「,」の後に文字クラスが必要です。\n"},
    {{"--rules", "minlength: eight"},
     Ends::Refused,
     "--rules, character 12: the value of minlength must be a whole decimal number.\n",
     "--rules の12文字目: minlength の値には10進数の整数が必要です。\n"},
    {{"--rules", "minlength: 8 9"},
     Ends::Refused,
     "--rules, character 14: expected \";\" or the end of the rules after the value.\n",
     "--rules の14文字目: 値の後には「;」か規則の終わりが必要です。\n"},
    // Site rules that no password meets.
    {{"--rules", "minlength: 20; maxlength: 10"},
     Ends::Refused,
     "The rules' minlength (20) is above their maxlength (10).\n",
     "規則の minlength (20) が maxlength (10) を超えています。\n"},
    {{"--rules", "minlength: 2000"},
     Ends::Refused,
     "The rules' minlength (2000) is above the longest password that can be made, 1024 "
     "characters.\n",
     "規則の minlength (2000) が、作成できる最長の文字数 1024 を超えています。\n"},
    {{"--rules", "minlength: 8; maxlength: 16", "-l", "4"},
     Ends::Refused,
     "Under these rules the length must be a whole number from 8 to 16.\n",
     "この規則では、文字数は8から16までの整数を指定してください。\n"},
    {{"--rules", "required: [ab]", "-x", "ab"},
     Ends::Refused,
     "No character is left for required clause 1 of the rules (excluded characters, the space "
     "and characters outside ASCII cannot be used).\n",
     "規則の 1 番目の required に使える文字が残っていません (除外した文字、空白、ASCII "
     "以外の文字は使えません)。\n"},
    {{"--rules", "allowed: lower", "--require", "digit"},
     Ends::Refused,
     "--require asks for digits, which the rules do not allow.\n",
     "--require の数字は、この規則では使えない文字種です。\n"},
    {{"--rules", "allowed: [ab], upper", "--require", "lower", "-x", "ab"},
     Ends::Refused,
     "--require asks for lower case letters, but all that the rules allow are excluded.\n",
     "--require の小文字は、規則で使える文字がすべて除外されています。\n"},
    {{"--rules", "allowed: [ab]", "-x", "ab"},
     Ends::Refused,
     "Every character the rules allow is excluded.\n",
     "規則で使える文字がすべて除外されています。\n"},
    {{"--rules", "required: upper; required: digit", "-l", "1"},
     Ends::Refused,
     "No password of 1 character meets the rules.\n",
     "1文字では、規則を満たすパスワードを作れません。\n"},
    {{"--rules", "allowed: [a]; max-consecutive: 1; minlength: 2"},
     Ends::Refused,
     "No password of 20 characters meets the rules.\n",
     "20文字では、規則を満たすパスワードを作れません。\n"},
};

int Status(Ends ends)
{
    switch (ends) {
    case Ends::UsageError:
    case Ends::Refused: return kExitUsage;
    case Ends::Failure: return kExitFailure;
    case Ends::Ok: break;
    }
    return kExitOk;
}

std::string Expected(const Said& said, bool japanese, const test::Outcome& o)
{
    std::string text = Format(
        japanese ? said.japanese : said.english,
        {std::to_string(o.lines.size()), OutputIsUtf8() ? said.quotedAsIs : said.quotedAsCodes});
    if (said.ends == Ends::UsageError) {
        text += japanese ? "使い方は tarvolin --help で確認できます。\n"
                         : "Try 'tarvolin --help' for more information.\n";
    }
    return text;
}

TEST(CliMessages, EveryMessageInEnglishAndInJapanese)
{
    for (const bool japanese : {false, true}) {
        for (const Variables& variables : japanese ? std::span(kJapanese) : std::span(kEnglish)) {
            const test::UserLanguage language(variables);
            for (std::size_t i = 0; i < std::size(kSaid); ++i) {
                const Said& said = kSaid[i];
                const test::Outcome o = RunIn(said.args, said.setup);
                SCOPED_TRACE(Describe(variables) + "case " + std::to_string(i) + " " +
                             said.args[0]);
                EXPECT_EQ(o.status, Status(said.ends));
                EXPECT_EQ(o.err, Expected(said, japanese, o));
                if (!japanese && (said.quotedAsIs[0] == '\0' || !OutputIsUtf8())) {
                    EXPECT_TRUE(IsAscii(o.err));
                }
            }
        }
    }
}

TEST(CliMessages, EveryProblemHasATextOfItsOwnInEachLanguage)
{
    // Some are reached only through other texts or not from the command line
    // at all; each still has a sentence that no other shares, so a problem
    // left out cannot pass unnoticed under another's text.
    for (const bool japanese : {false, true}) {
        const test::UserLanguage language(japanese ? kJapanese[0] : kEnglish[0]);
        std::set<std::string> texts;
        EXPECT_EQ(Message(Problem::None), "");
        for (int p = static_cast<int>(Problem::None) + 1;
             p <= static_cast<int>(Problem::TooManyRequired); ++p) {
            PolicyProblem problem{static_cast<Problem>(p), {}, 2};
            problem.classes.Add(CharClass::Digit);
            const std::string text = Message(problem);
            EXPECT_TRUE(texts.insert(text).second) << "problem " << p << " repeats " << text;
            EXPECT_EQ(IsAscii(text), !japanese) << text;
        }
        EXPECT_EQ(RandomSourceFailedAfter(0), Message(Problem::RandomSourceFailed));
    }
}

TEST(CliMessages, HelpListsTheSameOptionsInBothLanguages)
{
    // The option names and their columns are the same; the first line is the
    // usage in the chosen language.
    const auto optionColumns = [](const std::string& help) {
        std::vector<std::string> names;
        std::size_t start = 0;
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = help.substr(start, end - start);
            if (line.starts_with("  -") || line.starts_with("      --")) {
                names.push_back(line.substr(0, 25));
            }
        }
        return names;
    };
    std::string english;
    {
        const test::UserLanguage language(kEnglish[0]);
        english = HelpText();
    }
    const test::UserLanguage language(kJapanese[0]);
    const std::string japanese = HelpText();
    EXPECT_TRUE(IsAscii(english));
    EXPECT_TRUE(english.starts_with("Usage: tarvolin [OPTION]...\n")) << english;
    EXPECT_TRUE(japanese.starts_with("使い方: tarvolin [オプション]\n")) << japanese;
    EXPECT_EQ(optionColumns(english), optionColumns(japanese));
    EXPECT_GE(optionColumns(english).size(), 13u);
}

std::string EntropyLine(const std::string& err)
{
    const auto at = err.find("entropy: ");
    return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
}

// The passwords and the figures are the same under every language: only the
// messages and the character type follow the locale.
TEST(CliMessages, NothingButTheMessagesChangesWithTheLocale)
{
    const std::vector<std::string> runs[] = {
        {"--seed", "7", "-n", "4", "-l", "24", "-s", "required", "--entropy"},
        {"--seed", "7", "-n", "4", "-c", "upper", "--require", "digit=3", "--entropy"},
        {"--seed", "7", "-n", "4", "--rules", "required: lower; allowed: [-ÀÉ]", "--entropy"},
    };
    for (const auto& args : runs) {
        std::string out;
        std::string figures;
        {
            const test::UserLanguage language(kEnglish[0]);
            const test::Outcome o = RunIn(args, Setup::Plain);
            ASSERT_EQ(o.status, kExitOk) << o.err;
            out = o.out;
            figures = EntropyLine(o.err);
            ASSERT_NE(figures, "") << o.err;
        }
        for (const Variables& variables : kJapanese) {
            const test::UserLanguage language(variables);
#ifndef _WIN32
            ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "ja_JP.UTF-8")
                << "the locale ja_JP.UTF-8 is missing: tools/install-deps.sh generates it";
            for (const int category : {LC_NUMERIC, LC_COLLATE, LC_TIME, LC_MONETARY}) {
                EXPECT_STREQ(std::setlocale(category, nullptr), "C") << category;
            }
#endif
            const test::Outcome o = RunIn(args, Setup::Plain);
            EXPECT_EQ(o.out, out) << Describe(variables);
            EXPECT_EQ(EntropyLine(o.err), figures) << Describe(variables);
        }
    }
}

}  // namespace
}  // namespace tarvolin::cli
