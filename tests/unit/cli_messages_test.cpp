// Every text of the command line in both of its languages: English under the
// C locale, and Japanese, word for word, under a Japanese one, however the
// environment asks for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <wchar.h>
#endif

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
// The first English entry and the first Japanese entry set LC_ALL alone. The second English entry
// asks for Japanese through LANGUAGE while LC_ALL stays C, and the test expects English there all
// the same. The second Japanese entry takes the LANGUAGE and LANG route with no LC_ALL, so every
// message must come out the same however Japanese is chosen.
const Variables kJapanese[] = {{{"LC_ALL", "ja_JP.UTF-8"}},
                               {{"LANGUAGE", "ja"}, {"LANG", "ja_JP.UTF-8"}}};

// Joins each pair as name=value followed by a space, so {{"LANGUAGE","ja"},{"LANG","ja_JP.UTF-8"}}
// gives "LANGUAGE=ja LANG=ja_JP.UTF-8 ". The trailing space keeps the "case N" that callers append
// readable in failure traces.
std::string Describe(const Variables& variables)
{
    std::string text;
    for (const auto& [name, value] : variables) {
        text += name + "=" + value + " ";
    }
    return text;
}

// An empty string counts as ASCII, because all_of holds on an empty range.
bool IsAscii(const std::string& text)
{
    // The cast to unsigned char matters where char is signed: a UTF-8 byte such as 0xE3 would
    // otherwise be negative and pass a plain < 0x80 test.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Chooses how RunIn rigs the random source and standard output for one run; Plain keeps the seeded
// source and leaves the output buffer null.
enum class Setup {
    Plain,
    NoRandomness,
    RandomnessEnds,
    OutOfMemory,
    StdoutFull,
    StdoutTakesOneLine,  // then fails: 9 bytes, one password of 8 and its newline
    // With 9 bytes per password line, 70000 bytes hold 7777 whole lines (7777 × 9 = 69993), which
    // is the count the matching row of kSaid expects.
    StdoutTakes70000Bytes,
};

// Builds all three limited buffers on every call and hands at most one of them to the run. They
// live in this frame, so each outlasts the RunCliWith call that writes into it.
test::Outcome RunIn(const std::vector<std::string>& args, Setup setup)
{
    // The capacities 0, 9 and 70000 match StdoutFull, StdoutTakesOneLine and
    // StdoutTakes70000Bytes.
    test::FillingBuffer full(0);
    test::FillingBuffer oneLine(9);
    test::FillingBuffer partWay(70000);
    // For any setup that does not limit stdout, out stays null.
    std::streambuf* out = nullptr;
    switch (setup) {
    case Setup::StdoutFull: out = &full; break;
    case Setup::StdoutTakesOneLine: out = &oneLine; break;
    case Setup::StdoutTakes70000Bytes: out = &partWay; break;
    default: break;
    }
    // The random source reaches the run through a factory rather than as an object. The lambda
    // copies setup so it can pick the source whenever the factory is called.
    return test::RunCliWith(
        args,
        [setup]() -> std::unique_ptr<RandomSource> {
            // NoRandomness, RandomnessEnds and OutOfMemory each get a source of their own; every
            // other setup, Plain and the stdout ones included, gets a SeededSource(7).
            switch (setup) {
            case Setup::NoRandomness: return std::make_unique<test::FailingSource>();
            // The RandomnessEnds row expects the run to stop partway. Its count is not fixed in
            // the table but taken from the lines the run actually wrote.
            case Setup::RandomnessEnds: return std::make_unique<test::SeededSource>(7, 2);
            case Setup::OutOfMemory: return std::make_unique<test::ThrowingSource>();
            default: return std::make_unique<test::SeededSource>(7);
            }
        },
        out);
}

// How a run ends: a usage error is followed by the line that points to --help.
enum class Ends { UsageError, Refused, Failure, Ok };

// One row of the message table: the arguments, how the run ends, and the exact standard error in
// each language. Expected fills in the placeholders from the run's outcome.
struct Said {
    std::vector<std::string> args;
    // Sets the exit status through Status, and for UsageError alone also adds the --help line.
    Ends ends;
    // The whole of standard error; "%1$s" stands for the count of passwords
    // written before the source failed.
    const char* english;
    // Chosen instead of english when the row runs under one of the kJapanese environments.
    const char* japanese;
    // Plain gives the seeded source and leaves stdout unlimited.
    Setup setup = Setup::Plain;
    // "%2$s" stands for characters of the input outside ASCII: written as
    // they are where the output is UTF-8, otherwise by their codes; "%3$s"
    // for the system's reason for a failed write (a full disk here), in the
    // C library's words.
    const char* quotedAsIs = "";
    // Rows whose text has no %2$s leave both quoted fields empty; Expected then passes an empty
    // string as the second argument.
    const char* quotedAsCodes = "";
};

// Every message, one row each, grouped as the section comments show. The index i of a row appears
// in the trace of a failing case. Several rows reach the same problem through different routes,
// such as over-long rules text or a second --rules.
const Said kSaid[] = {
    // Usage errors.
    {{"--bogus"},
     Ends::UsageError,
     "tarvolin: Unknown option: --bogus\n",
     "tarvolin: 不明なオプションです: --bogus\n"},
    {{"-l"},
     Ends::UsageError,
     "tarvolin: Option -l needs a value.\n",
     "tarvolin: オプション -l には値が必要です。\n"},
    {{"--help=x"},
     Ends::UsageError,
     "tarvolin: Option --help takes no value.\n",
     "tarvolin: オプション --help は値を取りません。\n"},
    {{"-l", "0"},
     Ends::UsageError,
     "tarvolin: Invalid value '0' for --length: it takes a whole number from 1 to 65535.\n",
     "tarvolin: --length の値「0」は使えません。1から65535までの整数を指定してください。\n"},
    {{"16"},
     Ends::UsageError,
     "tarvolin: Extra operand: 16 (for the length, -l 16)\n",
     "tarvolin: 余分な引数です: 16 (文字数なら -l 16)\n"},
    {{"x", ""}, Ends::UsageError, "tarvolin: Extra operand: x\n", "tarvolin: 余分な引数です: x\n"},
    {{""}, Ends::UsageError, "tarvolin: Extra operand: ''\n", "tarvolin: 余分な引数です: ''\n"},
    {{"--lenght", "9"},
     Ends::UsageError,
     "tarvolin: Unknown option: --lenght; did you mean --length?\n",
     "tarvolin: 不明なオプションです: --lenght (--length のことですか?)\n"},
    {{"--s", "x"},
     Ends::UsageError,
     "tarvolin: Option --s is ambiguous: it could be --symbols, --site, --strict-site, "
     "--separator, --settings, --seed.\n",
     "tarvolin: オプション --s はあいまいです。--symbols、--site、--strict-site、--separator、"
     "--settings、--seed "
     "のどれかを指定してください。\n"},
    {{"-c", "title"},
     Ends::UsageError,
     "tarvolin: Invalid value 'title' for --case: it takes upper, lower or both.\n",
     "tarvolin: --case の値「title」は使えません。upper、lower、both "
     "のいずれかを指定してください。\n"},
    {{"-s", "some"},
     Ends::UsageError,
     "tarvolin: Invalid value 'some' for --symbols: it takes none, required or only.\n",
     "tarvolin: --symbols の値「some」は使えません。none、required、only "
     "のいずれかを指定してください。\n"},
    {{"-n", "0"},
     Ends::UsageError,
     "tarvolin: Invalid value '0' for --count: it takes a whole number from 1 to "
     "18446744073709551615.\n",
     "tarvolin: --count "
     "の値「0」は使えません。1から18446744073709551615までの整数を指定してください。\n"},
    {{"-x", "é"},
     Ends::UsageError,
     "tarvolin: Invalid value '%2$s' for --exclude: it takes ASCII characters only.\n",
     "tarvolin: --exclude の値「%2$s」は使えません。ASCII 文字だけを指定してください。\n",
     Setup::Plain,
     "é",
     "U+00E9"},
    {{"--require", "Upper"},
     Ends::UsageError,
     "tarvolin: Invalid value 'Upper' for --require: it takes upper, lower, digit and symbol, "
     "separated by commas, each of which a count may follow, as in digit=2, up to 64 in all.\n",
     "tarvolin: --require の値「Upper」は使えません。upper、lower、digit、symbol "
     "をコンマで区切って指定してください。digit=2 のように個数を付けられます (合計64文字まで)。\n"},
    {{"--settings="},
     Ends::UsageError,
     "tarvolin: Invalid value '' for --settings: it takes the path of a settings file.\n",
     "tarvolin: --settings の値「」は使えません。設定ファイルのパスを指定してください。\n"},
    {{"--seed", "-1"},
     Ends::UsageError,
     "tarvolin: Invalid value '-1' for --seed: it takes a whole number from 0 to 4294967295.\n",
     "tarvolin: --seed の値「-1」は使えません。0から4294967295までの整数を指定してください。\n"},
    {{"--min-entropy", "-1"},
     Ends::UsageError,
     "tarvolin: Invalid value '-1' for --min-entropy: it takes a positive number of bits, as in "
     "64 or 80.5.\n",
     "tarvolin: --min-entropy の値「-1」は使えません。64 や 80.5 "
     "のような正の数でビット数を指定してください。\n"},
    {{"--min-entropy", "64", "-l", "8"},
     Ends::UsageError,
     "tarvolin: --length and --min-entropy cannot be given together: both choose the length.\n",
     "tarvolin: --length と --min-entropy は同時に指定できません。どちらも文字数を決めます。\n"},
    {{"--min-entropy", "64", "-w", "3"},
     Ends::UsageError,
     "tarvolin: --min-entropy and --words cannot be given together: both choose the number of "
     "words.\n",
     "tarvolin: --min-entropy と --words は同時に指定できません。どちらも語数を決めます。\n"},
    // Requests that no password meets.
    {{"--min-entropy", "1000000"},
     Ends::Refused,
     "tarvolin: No length reaches --min-entropy 1000000: the most is 390208.00 bits, with 65535 "
     "characters.\n",
     "tarvolin: --min-entropy 1000000 "
     "に届く文字数はありません。最大は65535文字での390208.00ビットです。\n"},
    {{"--rules", "maxlength: 10; allowed: lower", "--min-entropy", "80.5"},
     Ends::Refused,
     "tarvolin: No length that the rules allow reaches --min-entropy 80.5: the most is 47.00 bits, "
     "with 10 "
     "characters.\n",
     "tarvolin: 規則で使える文字数では --min-entropy 80.5 "
     "に届きません。最大は10文字での47.00ビットです。\n"},
    {{"-c", "upper", "--require", "lower"},
     Ends::Refused,
     "tarvolin: Requiring lower case letters conflicts with --case upper.\n",
     "tarvolin: 小文字を必ず入れる指定は --case upper と両立しません。\n"},
    {{"-c", "lower", "--require", "upper"},
     Ends::Refused,
     "tarvolin: Requiring upper case letters conflicts with --case lower.\n",
     "tarvolin: 大文字を必ず入れる指定は --case lower と両立しません。\n"},
    {{"-s", "none", "--require", "symbol"},
     Ends::Refused,
     "tarvolin: Requiring symbols conflicts with --symbols none.\n",
     "tarvolin: 記号を必ず入れる指定は --symbols none と両立しません。\n"},
    {{"-s", "only", "--require", "digit"},
     Ends::Refused,
     "tarvolin: Requiring digits conflicts with --symbols only.\n",
     "tarvolin: 数字を必ず入れる指定は --symbols only と両立しません。\n"},
    {{"-x", "0123456789", "--require", "digit"},
     Ends::Refused,
     "tarvolin: The settings require digits, but all of them are excluded.\n",
     "tarvolin: 数字を必ず入れる指定がありますが、数字はすべて除外されています。\n"},
    {{"-l", "3", "--require", "upper,lower,digit,symbol"},
     Ends::Refused,
     "tarvolin: To require 1 upper case letter, 1 lower case letter, 1 digit and 1 symbol, make "
     "the length at least 4.\n",
     "tarvolin: "
     "大文字1文字、小文字1文字、数字1文字、記号1文字を必ず入れるには、文字数を4以上にしてください"
     "。\n"},
    {{"-l", "5", "--require", "digit=3,symbol=3"},
     Ends::Refused,
     "tarvolin: To require 3 digits and 3 symbols, make the length at least 7.\n",
     "tarvolin: 数字3文字、記号3文字を必ず入れるには、文字数を7以上にしてください。\n"},
    {{"-c", "lower", "-x", "abcdefghijklmnopqrstuvwxyz"},
     Ends::Refused,
     "tarvolin: Every letter that may come first is excluded. Exclude fewer characters.\n",
     "tarvolin: 先頭に置ける英字がすべて除外されています。除外する文字を減らしてください。\n"},
    {{"-s", "only", "-x", test::kSymbols},
     Ends::Refused,
     "tarvolin: Every symbol is excluded. Exclude fewer characters.\n",
     "tarvolin: 使える記号がすべて除外されています。除外する文字を減らしてください。\n"},
    {{"--rules", "allowed: lower", "-l", "100", "--require", "lower=65"},
     Ends::Refused,
     "tarvolin: The requirements ask for more than 64 characters in all, the most the "
     "generator tracks.\n",
     "tarvolin: 必ず入れる文字が合わせて、扱える上限の64文字を超えています。\n"},
    {{"-l", "80", "--require", "upper=15,lower=15,digit=15,symbol=15"},
     Ends::Refused,
     "tarvolin: The requirements make more than 1024 combinations of required characters to "
     "track, the most the generator follows.\n",
     "tarvolin: "
     "必ず入れる文字のまだ足りない分の組み合わせが、扱える上限の1024通りを超えています。\n"},
    {{"--rules",
      "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: [f]; "
      "required: [g]; required: [h]; required: [i]; required: [j]; required: [k]"},
     Ends::Refused,
     "tarvolin: Note: the rules name no allowed characters, so only those of their required "
     "classes are used.\n"
     "tarvolin: The requirements make more than 1024 combinations of required characters to track, "
     "the "
     "most the generator follows.\n",
     "tarvolin: 注意: 規則に allowed の指定がないため、required "
     "の文字クラスの文字だけを使います。\n"
     "tarvolin: "
     "必ず入れる文字のまだ足りない分の組み合わせが、扱える上限の1024通りを超えています。\n"},
    {{"--rules",
      "allowed: ascii-printable; required: [a]; required: [b]; required: [c]; required: [d]; "
      "required: [e]; required: [f]; required: [g]; required: [h]; required: [i]; required: [j]; "
      "max-consecutive: 2",
      "-l", "50"},
     Ends::Refused,
     "tarvolin: No exact way of drawing these passwords stays within the generator's bound of "
     "10 ms a password.\n",
     "tarvolin: "
     "このパスワードを正確に作る方法はどれも、1個あたり10ミリ秒という上限に収まりません。\n"},
    // Files, the random source and standard output.
    {{"--settings", "/no/such/Tarvolin.CFG"},
     Ends::Failure,
     "tarvolin: Could not read the settings file /no/such/Tarvolin.CFG: no such file.\n",
     "tarvolin: 設定ファイル /no/such/Tarvolin.CFG を読み込めませんでした: "
     "ファイルがありません。\n"},
    {{"--settings", "."},
     Ends::Failure,
     "tarvolin: Could not read the settings file .: not a regular file.\n",
     "tarvolin: 設定ファイル . を読み込めませんでした: 通常のファイルではありません。\n"},
    {{"--\x1b[31mred"},
     Ends::UsageError,
     "tarvolin: Unknown option: --\\e[31mred\n",
     "tarvolin: 不明なオプションです: --\\e[31mred\n"},
    {{"-n", "3"},
     Ends::Failure,
     "tarvolin: Out of memory.\n",
     "tarvolin: メモリが足りません。\n",
     Setup::OutOfMemory},
    {{"-n", "20000", "-l", "8"},
     Ends::Failure,
     "tarvolin: Could not write to standard output: %3$s; stopped after writing 1 whole "
     "password.\n",
     "tarvolin: 標準出力に書き込めませんでした: "
     "%3$s。パスワードを1個書き出したところで止めました。\n",
     Setup::StdoutTakesOneLine},
    {{"-n", "20000", "-l", "8"},
     Ends::Failure,
     "tarvolin: Could not write to standard output: %3$s; stopped after writing 7777 whole "
     "passwords.\n",
     "tarvolin: 標準出力に書き込めませんでした: "
     "%3$s。パスワードを7777個書き出したところで止めました。\n",
     Setup::StdoutTakes70000Bytes},
    {{"-n", "5"},
     Ends::Failure,
     "tarvolin: Could not get random numbers. No password was made.\n",
     "tarvolin: 乱数を取得できませんでした。パスワードは作成されていません。\n",
     Setup::NoRandomness},
    {{"-n", "100000"},
     Ends::Failure,
     "tarvolin: Could not get random numbers; stopped after writing %1$s passwords.\n",
     "tarvolin: 乱数を取得できませんでした。パスワードを%1$s個書き出したところで止めました。\n",
     Setup::RandomnessEnds},
    {{"-n", "3"},
     Ends::Failure,
     "tarvolin: Could not write to standard output: %3$s.\n",
     "tarvolin: 標準出力に書き込めませんでした: %3$s。\n",
     Setup::StdoutFull},
    // The notes beside the passwords.
    {{"--seed", "5", "--entropy", "-l", "10"},
     Ends::Ok,
     "entropy: 59.29 bits, min-entropy: 59.29 bits\ntarvolin: Note: these figures are the "
     "settings' distribution, not the seed's. --seed output is fixed by one of 2^24 seeds, so its "
     "entropy is at most 24 bits.\ntarvolin: Note: --seed gives a predictable sequence, for "
     "reproducing output. Never use it for secret passwords.\n",
     "entropy: 59.29 bits, min-entropy: 59.29 bits\ntarvolin: 注意: "
     "この値は設定による分布のもので、シードのものではありません。--seed "
     "の出力は2^24通りのシードで決まるため、エントロピーは最大24ビットです。\ntarvolin: 注意: "
     "--seed の出力は再現用の予測できる系列です。秘密のパスワードには使わないでください。\n"},
    {{"--rules", "required: [\t]; required: [\x01\x7f]; allowed: lower", "-l", "4"},
     Ends::Ok,
     "tarvolin: Note: the control characters in the rules' character classes, \\t \\x01 \\x7F, "
     "were ignored.\n",
     "tarvolin: 注意: 規則の文字クラスにある制御文字 \\t \\x01 \\x7F は無視しました。\n"},
    {{"--rules", "required: [a’£]; allowed: lower", "-l", "4"},
     Ends::Ok,
     "tarvolin: Note: the characters outside ASCII in the rules' character classes, %2$s, were "
     "ignored.\n",
     "tarvolin: 注意: 規則の文字クラスにある ASCII 以外の文字 %2$s は無視しました。\n",
     Setup::Plain,
     "’ £",
     "U+2019 U+00A3"},
    {{"--rules", "minlength: 12; required: digit"},
     Ends::Ok,
     "tarvolin: Note: the rules name no allowed characters, so only those of their required "
     "classes are used.\n",
     "tarvolin: 注意: 規則に allowed の指定がないため、required "
     "の文字クラスの文字だけを使います。\n"},
    {{"--rules", "required: [a’£]; required: [\x1b]", "-l", "4"},
     Ends::Ok,
     "tarvolin: Note: the control characters and the characters outside ASCII in the rules' "
     "character classes, %2$s \\e, were ignored.\n"
     "tarvolin: Note: the rules name no allowed characters, so only those of their required "
     "classes are used.\n",
     "tarvolin: 注意: 規則の文字クラスにある制御文字と ASCII 以外の文字 %2$s \\e "
     "は無視しました。\n"
     "tarvolin: 注意: 規則に allowed の指定がないため、required "
     "の文字クラスの文字だけを使います。\n",
     Setup::Plain,
     "’ £",
     "U+2019 U+00A3"},
    // Site rules that cannot be read.
    {{"--rules", "allowed: lower", "-c", "upper"},
     Ends::UsageError,
     "tarvolin: --rules and --case cannot be given together: the rules decide the kinds of "
     "characters.\n",
     "tarvolin: --rules と --case は同時に指定できません。文字の種類は規則が決めます。\n"},
    {{"--rules", ";"},
     Ends::UsageError,
     "tarvolin: --rules, character 1: expected a property name (required, allowed, "
     "max-consecutive, minlength, maxlength).\n",
     "tarvolin: --rules の1文字目: プロパティ名 "
     "(required、allowed、max-consecutive、minlength、maxlength) が必要です。\n"},
    {{"--rules", "colour: red"},
     Ends::UsageError,
     "tarvolin: --rules, character 1: \"colour\" is not a property of the rules. Use required, "
     "allowed, max-consecutive, minlength or maxlength.\n",
     "tarvolin: --rules の1文字目: "
     "「colour」は規則のプロパティではありません。required、allowed、max-"
     "consecutive、minlength、maxlength のいずれかを指定してください。\n"},
    {{"--rules", "minlength 8"},
     Ends::UsageError,
     "tarvolin: --rules, character 10: expected \":\" after minlength.\n",
     "tarvolin: --rules の10文字目: minlength の後に「:」が必要です。\n"},
    {{"--rules", "required: uppercase"},
     Ends::UsageError,
     "tarvolin: --rules, character 11: \"uppercase\" is not a character class. Expected upper, "
     "lower, digit, special, ascii-printable, unicode or [...].\n",
     "tarvolin: --rules の11文字目: "
     "「uppercase」は文字クラスではありません。upper、lower、digit、special、ascii-"
     "printable、unicode か [...] が必要です。\n"},
    {{"--rules", "required: 5"},
     Ends::UsageError,
     "tarvolin: --rules, character 11: expected upper, lower, digit, special, ascii-printable, "
     "unicode or [...].\n",
     "tarvolin: --rules の11文字目: upper、lower、digit、special、ascii-printable、unicode か "
     "[...] が必要です。\n"},
    {{"--rules", "required: [abc"},
     Ends::UsageError,
     "tarvolin: --rules, character 15: expected \"]\" to close the character class.\n",
     "tarvolin: --rules の15文字目: 文字クラスを閉じる「]」が必要です。\n"},
    {{"--rules", "allowed: [a-z]"},
     Ends::UsageError,
     "tarvolin: --rules, character 12: \"-\" can only come first in a character class.\n",
     "tarvolin: --rules の12文字目: 文字クラスの「-」は先頭にしか置けません。\n"},
    {{"--rules", "required: upper,"},
     Ends::UsageError,
     "tarvolin: --rules, character 17: expected a character class after \",\".\n",
     "tarvolin: --rules の17文字目: 「,」の後に文字クラスが必要です。\n"},
    {{"--rules", "minlength: eight"},
     Ends::UsageError,
     "tarvolin: --rules, character 12: the value of minlength must be a whole decimal number.\n",
     "tarvolin: --rules の12文字目: minlength の値には10進数の整数が必要です。\n"},
    {{"--rules", "minlength: 8 9"},
     Ends::UsageError,
     "tarvolin: --rules, character 14: expected \";\" or the end of the rules after the value.\n",
     "tarvolin: --rules の14文字目: 値の後には「;」か規則の終わりが必要です。\n"},
    // Site rules that no password meets.
    {{"--rules", "minlength: 20; maxlength: 10"},
     Ends::Refused,
     "tarvolin: The rules' minlength (20) is above their maxlength (10).\n",
     "tarvolin: 規則の minlength (20) が maxlength (10) を超えています。\n"},
    {{"--rules", "minlength: 2000"},
     Ends::Refused,
     "tarvolin: The rules' minlength (2000) is above the longest password that can be made, 1024 "
     "characters.\n",
     "tarvolin: 規則の minlength (2000) が、作成できる最長の文字数 1024 を超えています。\n"},
    // Numbers past 32 bits, which the reading cannot hold as written.
    {{"--rules", "minlength: 5000000000"},
     Ends::Refused,
     "tarvolin: The rules' minlength is too large: no password is longer than 1024 characters.\n",
     "tarvolin: 規則の minlength が大きすぎます。パスワードは最長1024文字です。\n"},
    {{"-w", "3", "--rules", "minlength: 99999999999999999999; maxlength: 20"},
     Ends::Refused,
     "tarvolin: The rules' minlength is too large: no password is longer than 1024 characters.\n",
     "tarvolin: 規則の minlength が大きすぎます。パスワードは最長1024文字です。\n"},
    // A name from the rules is quoted, not a whole text.
    {{"--rules", std::string(131000, 'a')},
     Ends::UsageError,
     "tarvolin: --rules, character 1: \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa%2$s\" is not a "
     "property of the rules. Use required, allowed, max-consecutive, minlength or maxlength.\n",
     "tarvolin: --rules の1文字目: "
     "「aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa%2$s」は規則のプロパティではありません。required、"
     "allowed、max-consecutive、minlength、maxlength のいずれかを指定してください。\n",
     Setup::Plain,
     "…",
     "..."},
    {{"--rules", "minlength: 8", "--rules", "required: upperr"},
     Ends::UsageError,
     "tarvolin: --rules number 2, character 11: \"upperr\" is not a character class. Expected "
     "upper, lower, digit, special, ascii-printable, unicode or [...].\n",
     "tarvolin: 2番目の --rules の11文字目: "
     "「upperr」は文字クラスではありません。upper、lower、digit、special、ascii-"
     "printable、unicode か [...] が必要です。\n"},
    {{"--rules", "minlength: 8; maxlength: 16", "-l", "4"},
     Ends::Refused,
     "tarvolin: Under these rules the length must be a whole number from 8 to 16.\n",
     "tarvolin: この規則では、文字数は8から16までの整数を指定してください。\n"},
    {{"--rules", "required: [ab]", "-x", "ab"},
     Ends::Refused,
     "tarvolin: Note: the rules name no allowed characters, so only those of their required "
     "classes are used.\n"
     "tarvolin: No character is left for required clause 1 of the rules (excluded characters, the "
     "space and characters outside ASCII cannot be used).\n",
     "tarvolin: 注意: 規則に allowed の指定がないため、required "
     "の文字クラスの文字だけを使います。\n"
     "tarvolin: 規則の 1 番目の required に使える文字が残っていません (除外した文字、空白、ASCII "
     "以外の文字は使えません)。\n"},
    {{"--rules", "allowed: lower", "--require", "digit"},
     Ends::Refused,
     "tarvolin: --require asks for digits, which the rules do not allow.\n",
     "tarvolin: --require の数字は、この規則では使えない文字種です。\n"},
    {{"--rules", "allowed: [ab], upper", "--require", "lower", "-x", "ab"},
     Ends::Refused,
     "tarvolin: --require asks for lower case letters, but all that the rules allow are "
     "excluded.\n",
     "tarvolin: --require の小文字は、規則で使える文字がすべて除外されています。\n"},
    {{"--rules", "allowed: [ab]", "-x", "ab"},
     Ends::Refused,
     "tarvolin: Every character the rules allow is excluded.\n",
     "tarvolin: 規則で使える文字がすべて除外されています。\n"},
    {{"--rules", "required: upper; required: digit", "-l", "1"},
     Ends::Refused,
     "tarvolin: Note: the rules name no allowed characters, so only those of their required "
     "classes are used.\n"
     "tarvolin: No password of 1 character meets the rules.\n",
     "tarvolin: 注意: 規則に allowed の指定がないため、required "
     "の文字クラスの文字だけを使います。\n"
     "tarvolin: 1文字では、規則を満たすパスワードを作れません。\n"},
    {{"--rules", "allowed: [a]; max-consecutive: 1; minlength: 2"},
     Ends::Refused,
     "tarvolin: No password of 20 characters meets the rules.\n",
     "tarvolin: 20文字では、規則を満たすパスワードを作れません。\n"},
};

// UsageError and Refused share the usage exit status and differ only in the --help line. Ok leaves
// the switch and reaches the final return.
int Status(Ends ends)
{
    switch (ends) {
    case Ends::UsageError:
    case Ends::Refused: return kExitUsage;
    case Ends::Failure: return kExitFailure;
    case Ends::Ok: break;
    }
    // Reached only by Ends::Ok, since every other case returns inside the switch.
    return kExitOk;
}

// Builds the exact standard error a row should produce, given what the run printed on stdout.
std::string Expected(const Said& said, bool japanese, const test::Outcome& o)
{
    // %1$s takes the number of stdout lines, so a run that wrote 12 passwords before its source
    // failed reads "12". %2$s takes the as-is quote or the U+ codes, depending on whether the
    // output is UTF-8. %3$s takes strerror(ENOSPC), evaluated under the current locale.
    std::string text =
        Format(japanese ? said.japanese : said.english,
               {std::to_string(o.lines.size()),
                OutputIsUtf8() ? said.quotedAsIs : said.quotedAsCodes, std::strerror(ENOSPC)});
    // Refusals share the usage exit status but do not get this line.
    if (said.ends == Ends::UsageError) {
        text += japanese ? "使い方は tarvolin --help で確認できます。\n"
                         : "Try 'tarvolin --help' for more information.\n";
    }
    return text;
}

// Each language runs under both of its environments, so every row is checked four times.
TEST(CliMessages, EveryMessageInEnglishAndInJapanese)
{
    for (const bool japanese : {false, true}) {
        // std::span lets a single loop walk either array of environments.
        for (const Variables& variables : japanese ? std::span(kJapanese) : std::span(kEnglish)) {
            // This object is kept for every row run under the environment, so all rows see the
            // same language settings.
            const test::UserLanguage language(variables);
            for (std::size_t i = 0; i < std::size(kSaid); ++i) {
                const Said& said = kSaid[i];
                // Each row gets a fresh run with its own setup.
                const test::Outcome o = RunIn(said.args, said.setup);
                // A failure is labelled with the environment, the row index and the first
                // argument, as in "LC_ALL=C case 3 -l".
                SCOPED_TRACE(Describe(variables) + "case " + std::to_string(i) + " " +
                             said.args[0]);
                EXPECT_EQ(o.status, Status(said.ends));
                EXPECT_EQ(o.err, Expected(said, japanese, o));
                // English output must be pure ASCII unless the row quotes non-ASCII input as it
                // stands, which happens only where the output is UTF-8. Elsewhere such input is
                // shown as U+ codes, so those rows stay ASCII too.
                if (!japanese && (said.quotedAsIs[0] == '\0' || !OutputIsUtf8())) {
                    EXPECT_TRUE(IsAscii(o.err));
                }
            }
        }
    }
}

#ifndef _WIN32
// The reason for a failed write is the C library's own, in its catalog's
// Japanese (Debian's libc-l10n); without it the message would mix languages.
TEST(CliMessages, TheSystemsReasonForAFailedWriteIsInTheUsersLanguage)
{
    // This uses LC_ALL=ja_JP.UTF-8, with stdout taking no bytes at all.
    const test::UserLanguage language(kJapanese[0]);
    const test::Outcome o = RunIn({"-n", "3"}, Setup::StdoutFull);
    // The literal is written out in full rather than built with Expected, so an English reason
    // from strerror makes the test fail instead of matching itself.
    EXPECT_EQ(o.err,
              "tarvolin: 標準出力に書き込めませんでした: デバイスに空き領域がありません。\n");
}
#endif

// Walks every Problem value from the one after None through TooManyRequired in each language. The
// loop depends on those enumerators being consecutive integers.
TEST(CliMessages, EveryProblemHasATextOfItsOwnInEachLanguage)
{
    // Some are reached only through other texts or not from the command line
    // at all; each still has a sentence that no other shares, so a problem
    // left out cannot pass unnoticed under another's text.
    for (const bool japanese : {false, true}) {
        // Only the first environment of each language is used, since the first test already covers
        // the other route.
        const test::UserLanguage language(japanese ? kJapanese[0] : kEnglish[0]);
        std::set<std::string> texts;
        // None has no text at all.
        EXPECT_EQ(Message(Problem::None), "");
        // Values are stepped as ints and cast back, so each enumerator in the range is visited
        // once.
        for (int p = static_cast<int>(Problem::None) + 1;
             p <= static_cast<int>(Problem::TooManyRequired); ++p) {
            // Each problem carries the Digit class and the value 2, so texts that name a class or
            // a count have something to show.
            PolicyProblem problem{static_cast<Problem>(p), {}, 2};
            problem.classes.Add(CharClass::Digit);
            const std::string text = Message(problem);
            // insert returns false in .second when an equal text is already in the set; the
            // failure names the problem number that repeated it.
            EXPECT_TRUE(texts.insert(text).second) << "problem " << p << " repeats " << text;
            // English texts must be all ASCII and Japanese ones must contain at least one byte
            // outside it.
            EXPECT_EQ(IsAscii(text), !japanese) << text;
        }
        // A source that fails before the first password must read the same as the bare problem,
        // with no "stopped after" count.
        EXPECT_EQ(RandomSourceFailedAfter(0), Message(Problem::RandomSourceFailed));
    }
}

// Compares only the layout of the option lines: what each line holds past the first 25 characters
// and the first line of the help may differ by language.
TEST(CliMessages, HelpListsTheSameOptionsInBothLanguages)
{
    // The option names and their columns are the same; the first line is the
    // usage in the chosen language.
    const auto optionColumns = [](const std::string& help) {
        std::vector<std::string> names;
        std::size_t start = 0;
        // Splits the help on newlines. Any text after the last newline is never looked at.
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = help.substr(start, end - start);
            // Keeps lines that begin with a short option and two spaces of indent, or with a long
            // option alone at six spaces.
            if (line.starts_with("  -") || line.starts_with("      --")) {
                // The first 25 characters hold the names and their alignment; substr returns the
                // whole line when it is shorter.
                names.push_back(line.substr(0, 25));
            }
        }
        return names;
    };
    std::string english;
    {
        // The English help is read inside its own block, so its language object is gone before the
        // Japanese one is made.
        const test::UserLanguage language(kEnglish[0]);
        english = HelpText();
    }
    // Lasts to the end of the test, after the English text has been captured.
    const test::UserLanguage language(kJapanese[0]);
    const std::string japanese = HelpText();
    EXPECT_TRUE(IsAscii(english));
    EXPECT_TRUE(english.starts_with("Usage: tarvolin [OPTION]...\n")) << english;
    EXPECT_TRUE(japanese.starts_with("使い方: tarvolin [オプション]\n")) << japanese;
    // The same option lines, in the same order, must appear in both languages.
    EXPECT_EQ(optionColumns(english), optionColumns(japanese));
    // At least 13 option lines are required, so two empty or cut-short lists cannot pass by
    // matching each other.
    EXPECT_GE(optionColumns(english).size(), 13u);
}

#ifndef _WIN32
// Display columns as a terminal counts them: wcwidth gives a Japanese
// character two.
int Columns(const std::string& line)
{
    // A multibyte string never gives more wide characters than it has bytes; the extra element
    // leaves room for the terminator.
    std::wstring wide(line.size() + 1, L'\0');
    // The conversion uses the current locale, so UTF-8 Japanese converts only under a UTF-8
    // locale.
    const std::size_t n = std::mbstowcs(wide.data(), line.c_str(), wide.size());
    // An invalid sequence for the locale returns (size_t)-1, and Columns reports it as -1, which
    // the caller counts as a failure.
    if (n == static_cast<std::size_t>(-1)) {
        return -1;
    }
    wide.resize(n);
    // wcswidth gives 2 per wide Japanese character: "使い方" is 9 bytes, 3 characters and 6 columns.
    // It also returns -1 for a character that cannot be printed.
    return ::wcswidth(wide.c_str(), wide.size());
}

// Checks the help and version text in the C locale and in Japanese UTF-8, line by line.
TEST(CliMessages, HelpAndVersionStayUnder80ColumnsInEachLanguage)
{
    for (const Variables& variables : {kEnglish[0], kJapanese[0]}) {
        const test::UserLanguage language(variables);
        // Under a locale that is not UTF-8 the help must be ASCII, or Columns could not convert
        // it; the test stops here in that case.
        ASSERT_TRUE(OutputIsUtf8() || IsAscii(HelpText())) << Describe(variables);
        // Both texts are joined and checked as one, so each must end in a newline for its last
        // line to be split off.
        const std::string help = HelpText() + VersionText();
        std::size_t start = 0;
        for (std::size_t end; (end = help.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = help.substr(start, end - start);
            const int columns = Columns(line);
            EXPECT_GE(columns, 0) << Describe(variables) << line;
            EXPECT_LT(columns, 80) << Describe(variables) << line;
        }
        // When the last character is a newline, the split ends exactly at the end of the text,
        // leaving no line unchecked.
        EXPECT_EQ(start, help.size()) << "the help ends with a newline";
    }
}
#endif

// Returns the first line that contains "entropy: ", starting from that word. The "min-entropy: "
// later on the same line belongs to the returned text and is not a second match.
std::string EntropyLine(const std::string& err)
{
    const auto at = err.find("entropy: ");
    // With no newline after the match, find gives npos and substr takes the rest of the text; with
    // no match at all, the result is empty.
    return at == std::string::npos ? std::string() : err.substr(at, err.find('\n', at) - at);
}

// The passwords and the figures are the same under every language: only the
// messages and the character type follow the locale.
TEST(CliMessages, NothingButTheMessagesChangesWithTheLocale)
{
    // Three runs with seed 7: length and symbols; case with required digits; and rules whose
    // allowed class holds characters outside ASCII, so the locale's character type is involved.
    const std::vector<std::string> runs[] = {
        {"--seed", "7", "-n", "4", "-l", "24", "-s", "required", "--entropy"},
        {"--seed", "7", "-n", "4", "-c", "upper", "--require", "digit=3", "--entropy"},
        {"--seed", "7", "-n", "4", "--rules", "required: lower; allowed: [-ÀÉ]", "--entropy"},
    };
    for (const auto& args : runs) {
        std::string out;
        std::string figures;
        {
            // The English run is the reference: its stdout and its entropy figures are kept for
            // comparison.
            const test::UserLanguage language(kEnglish[0]);
            const test::Outcome o = RunIn(args, Setup::Plain);
            ASSERT_EQ(o.status, kExitOk) << o.err;
            out = o.out;
            figures = EntropyLine(o.err);
            ASSERT_NE(figures, "") << o.err;
        }
        // Both ways of asking for Japanese must give the same result.
        for (const Variables& variables : kJapanese) {
            const test::UserLanguage language(variables);
#ifndef _WIN32
            // The Japanese locale must really be in force for messages; otherwise the comparison
            // would be English against English and prove nothing.
            ASSERT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "ja_JP.UTF-8")
                << "the locale ja_JP.UTF-8 is missing: tools/install-deps.sh generates it";
            // Numeric, collation, time and money rules stay C, so a decimal comma, for one, could
            // not turn "59.29" into "59,29".
            for (const int category : {LC_NUMERIC, LC_COLLATE, LC_TIME, LC_MONETARY}) {
                EXPECT_STREQ(std::setlocale(category, nullptr), "C") << category;
            }
#endif
            const test::Outcome o = RunIn(args, Setup::Plain);
            // The passwords must match byte for byte across locales.
            EXPECT_EQ(o.out, out) << Describe(variables);
            // Only the figures line is compared, because the notes around it are translated.
            EXPECT_EQ(EntropyLine(o.err), figures) << Describe(variables);
        }
    }
}

}  // namespace
}  // namespace tarvolin::cli
