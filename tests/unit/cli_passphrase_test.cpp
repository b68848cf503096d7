// Passphrases through the command line, in-process: what each request
// prints against the list it names, the refusals and notes in both
// languages, and the failures of the source and of standard output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "generator/words/builtin_lists.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"
#include "tests/unit/user_language.h"

namespace tarvolin::cli {
namespace {

test::Outcome RunCli(const std::vector<std::string>& args)
{
    return test::RunCliWith(args, [] { return std::make_unique<test::SeededSource>(11); });
}

// A word list in a file of its own for the test's life.
class ListFile {
public:
    ListFile(const std::string& name, const std::string& content)
        : path_(std::filesystem::temp_directory_path() /
                ("tarvolin_passphrase_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                 name))
    {
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~ListFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const std::vector<std::string> kFruit = {"apple", "banana", "cherry", "date",
                                         "elder", "fig",    "grape"};

std::string Lines(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words) {
        text += w + "\n";
    }
    return text;
}

// The line read back as words of `list` in the case `wordCase` with one of
// `separators` between two; empty when it is not such a line.
std::vector<std::string> WordsOf(const std::string& line, const std::vector<std::string>& list,
                                 const std::string& separators, const std::string& wordCase)
{
    std::vector<std::string> words;
    std::string word;
    const auto take = [&]() {
        std::string lower = word;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string title = lower;
        title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
        std::string upper = lower;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const bool cased = (wordCase == "lower" && word == lower) ||
                           (wordCase == "title" && word == title) ||
                           (wordCase == "upper" && word == upper) ||
                           (wordCase == "mixed" && (word == lower || word == title));
        if (!cased || std::find(list.begin(), list.end(), lower) == list.end()) {
            return false;
        }
        words.push_back(lower);
        word.clear();
        return true;
    };
    for (const char c : line) {
        if (separators.find(c) != std::string::npos) {
            if (!take()) {
                return {};
            }
        } else {
            word += c;
        }
    }
    return take() ? words : std::vector<std::string>{};
}

TEST(CliPassphrase, EachLineIsWordsOfTheListWithSeparatorsBetween)
{
    const ListFile fruit("fruit", Lines(kFruit));
    struct Request {
        std::vector<std::string> args;
        std::string separators;
        std::string wordCase;
        std::size_t words;
    };
    const Request requests[] = {
        {{"-w", "4", "--wordlist", fruit.Path()}, "-", "lower", 4},
        {{"--wordlist", fruit.Path(), "--word-case", "title", "--separator", "._", "-w", "3"},
         "._",
         "title",
         3},
        {{"--words=2", "--wordlist", fruit.Path(), "--word-case", "upper"}, "-", "upper", 2},
        {{"--wordlist", fruit.Path(), "--word-case", "mixed", "-w", "5", "--separator", "0"},
         "0",
         "mixed",
         5},
        {{"--wordlist", "ja", "-w", "3", "--separator", "-"}, "-", "lower", 3},
        // Without -w: the fewest words that reach 64 bits, 2.81 bits a word.
        {{"--wordlist", fruit.Path(), "--separator", "+"}, "+", "lower", 23},
    };
    const std::vector<std::string> ja = *BuiltinWordList("ja");
    for (const Request& r : requests) {
        std::vector<std::string> args = r.args;
        args.insert(args.end(), {"-n", "20"});
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        const test::Outcome o = RunCli(args);
        ASSERT_EQ(o.status, kExitOk) << o.err;
        ASSERT_EQ(o.lines.size(), 20u);
        for (const std::string& line : o.lines) {
            EXPECT_EQ(WordsOf(line, r.args[1] == "ja" || r.args[2] == "ja" ? ja : kFruit,
                              r.separators, r.wordCase)
                          .size(),
                      r.words)
                << line;
        }
    }
}

// Under rules and counts, each line is checked character by character.
TEST(CliPassphrase, LinesMeetTheRulesAndTheRequiredCounts)
{
    const test::Outcome o = RunCli(
        {"-w", "4", "--separator", "-0123456789", "--word-case", "mixed", "--rules",
         "maxlength: 32; required: digit; required: upper; allowed: lower, [-]", "-n", "200"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ASSERT_EQ(o.lines.size(), 200u);
    for (const std::string& line : o.lines) {
        EXPECT_LE(line.size(), 32u) << line;
        EXPECT_NE(line.find_first_of("0123456789"), std::string::npos) << line;
        EXPECT_TRUE(std::any_of(line.begin(), line.end(), [](char c) {
            return test::IsAsciiUpper(c);
        })) << line;
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
            return test::IsAsciiLetter(c) || test::IsAsciiDigit(c) || c == '-';
        })) << line;
    }

    const ListFile fruit("fruit", Lines(kFruit));
    const test::Outcome counted = RunCli({"--wordlist", fruit.Path(), "-w", "3", "--separator",
                                          "-0", "--require", "digit=2", "-n", "20"});
    ASSERT_EQ(counted.status, kExitOk) << counted.err;
    for (const std::string& line : counted.lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '0'), 2) << line;
    }
    // Excluded characters take their words away, and the note says how many are left.
    const test::Outcome excluded =
        RunCli({"--wordlist", fruit.Path(), "-w", "3", "-x", "a", "-n", "20"});
    ASSERT_EQ(excluded.status, kExitOk) << excluded.err;
    EXPECT_NE(excluded.err.find("Note: 3 words of the 7 are left to draw from.\n"),
              std::string::npos)
        << excluded.err;
    for (const std::string& line : excluded.lines) {
        EXPECT_EQ(line.find('a'), std::string::npos) << line;
    }
}

TEST(CliPassphrase, EntropySeedAndTheListInUse)
{
    const test::Outcome four = RunCli({"-w", "4", "--entropy"});
    ASSERT_EQ(four.status, kExitOk);
    EXPECT_EQ(four.err, "entropy: 51.70 bits, min-entropy: 51.70 bits\n");
    // Joined, eff-long still reads one way: no word begins another.
    const test::Outcome joined = RunCli({"--separator", "", "--entropy"});
    ASSERT_EQ(joined.status, kExitOk) << joined.err;
    EXPECT_EQ(joined.err, "entropy: 64.62 bits, min-entropy: 64.62 bits\n");

    const std::vector<std::string> seeded = {"--seed", "5", "-w", "3", "-n", "4"};
    const test::Outcome a = RunCli(seeded);
    const test::Outcome b = test::RunCliWith(seeded, [] {
        return std::make_unique<test::FailingSource>();  // --seed never asks the system
    });
    ASSERT_EQ(a.status, kExitOk);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.lines.size(), 4u);

    for (const std::string_view name : BuiltinWordListNames()) {
        const test::Outcome listed = RunCli({"--wordlist", std::string(name), "--list-words"});
        EXPECT_EQ(listed.status, kExitOk);
        EXPECT_EQ(listed.lines, *BuiltinWordList(name)) << name;
    }
    const ListFile fruit("fruit", "apple\r\nbanana\n\ncherry");
    const test::Outcome listed = RunCli({"--list-words", "--wordlist", fruit.Path()});
    EXPECT_EQ(listed.lines, (std::vector<std::string>{"apple", "banana", "cherry"}));
}

TEST(CliPassphrase, SourceAndOutputFailuresStopAfterWholeLines)
{
    const test::Outcome none =
        test::RunCliWith({"-w", "3"}, [] { return std::make_unique<test::FailingSource>(); });
    EXPECT_EQ(none.status, kExitFailure);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "tarvolin: Could not get random numbers. No password was made.\n");

    const test::Outcome ends = test::RunCliWith(
        {"-w", "3", "-n", "100000"}, [] { return std::make_unique<test::SeededSource>(3, 2); });
    EXPECT_EQ(ends.status, kExitFailure);
    ASSERT_FALSE(ends.lines.empty());
    EXPECT_EQ(ends.out.back(), '\n');
    EXPECT_EQ(ends.err, "tarvolin: Could not get random numbers; stopped after writing " +
                            std::to_string(ends.lines.size()) + " passwords.\n");

    // Room for one line and part of the next.
    const test::Outcome line = RunCli({"--seed", "1", "-w", "1", "--wordlist", "ja"});
    test::FillingBuffer room(line.out.size() + 3);
    const test::Outcome cut = test::RunCliWith(
        {"--seed", "1", "-w", "1", "--wordlist", "ja", "-n", "5"},
        [] { return std::make_unique<test::SeededSource>(11); }, &room);
    EXPECT_EQ(cut.status, kExitFailure);
    EXPECT_NE(cut.err.find("stopped after writing 1 whole password.\n"), std::string::npos)
        << cut.err;
}

struct Said {
    std::vector<std::string> args;
    int status;
    const char* english;
    const char* japanese;
};

TEST(CliPassphrase, RefusalsAndNotesInBothLanguages)
{
    const ListFile twice("twice", "alpha\nbeta\nAlpha\n");
    const ListFile joined("joined", "fine\nrelated\nfiner\nelated\n");
    const std::string missing =
        (std::filesystem::temp_directory_path() / "tarvolin_no_such_list").string();
    const std::string tryHelp = "Try 'tarvolin --help' for more information.\n";
    const std::string tryHelpJa = "使い方は tarvolin --help で確認できます。\n";
    const Said said[] = {
        {{"-w", "3", "-l", "20"},
         kExitUsage,
         "--length cannot be given with a passphrase: the words decide the length and the kinds "
         "of characters.\n",
         "--length はパスフレーズとは併用できません。長さと文字の種類は単語で決まります。\n"},
        {{"--word-case", "mixed", "--settings", "x"},
         kExitUsage,
         "--settings cannot be given with a passphrase: the words decide the length and the "
         "kinds of characters.\n",
         "--settings はパスフレーズとは併用できません。長さと文字の種類は単語で決まります。\n"},
        {{"-w", "65"},
         kExitUsage,
         "Invalid value '65' for --words: it takes a whole number from 1 to 64.\n",
         "--words の値「65」は使えません。1から64までの整数を指定してください。\n"},
        {{"-w", "3", "--separator", "-\n"},
         kExitUsage,
         "Invalid value '-\\n' for --separator: it takes printable UTF-8 characters.\n",
         "--separator の値「-\\n」は使えません。印字できる UTF-8 の文字を指定してください。\n"},
        {{"--word-case", "camel"},
         kExitUsage,
         "Invalid value 'camel' for --word-case: it takes lower, title, upper or mixed.\n",
         "--word-case の値「camel」は使えません。lower、title、upper、mixed "
         "のいずれかを指定してください。\n"},
        {{"--wordlist", missing},
         kExitFailure,
         "Could not read the word list %s: no such file.\n",
         "単語リスト %s を読み込めませんでした (ファイルがありません)。\n"},
        {{"--wordlist", twice.Path(), "--word-case", "title"},
         kExitUsage,
         "The word list %s, line 3: the same word as line 1 in this case.\n",
         "単語リスト %s の3行目: この大文字小文字の指定では1行目と同じ単語になります。\n"},
        {{"--wordlist", joined.Path(), "--separator", "", "-w", "2"},
         kExitUsage,
         "Note: the list has 4 words, 2.00 bits a word.\nTwo choices of words would make the "
         "same passphrase, so not all would be equally likely: finerelated is both "
         "fine+related and finer+elated. Choose other separators or another list.\n",
         "注意: この単語リストは4語で、1語あたり2.00ビットです。\n異なる単語の選び方で同じパス"
         "フレーズができるため、すべてを同じ確率にできません: finerelated は fine+related とも "
         "finer+elated とも読めます。別の区切り文字か単語リストを選んでください。\n"},
        {{"-w", "5", "--rules", "maxlength: 18"},
         kExitUsage,
         "A passphrase of 5 words takes at least 19 characters, more than the rules' "
         "maxlength of 18.\n",
         "5語のパスフレーズは少なくとも19文字になり、規則の maxlength (18) を超えます。\n"},
        {{"-w", "3", "--rules", "required: digit; allowed: lower, [-]"},
         kExitUsage,
         "Required clause 1 of the rules cannot be met: no word or separator holds one of its "
         "characters. A digit or a symbol can come from the separators (--separator).\n",
         "規則の1番目の required を満たせません。その文字を含む単語も区切り文字もありません。"
         "数字や記号は区切り文字 (--separator) から入れられます。\n"},
        {{"--wordlist", "eff-short", "--rules", "maxlength: 12; allowed: lower, [-]"},
         kExitUsage,
         "No number of words reaches the entropy asked for: the most is 23.14 bits, with 3 "
         "words.\n",
         "指定のエントロピーに届く語数はありません。最大は3語の23.14ビットです。\n"},
        {{"-w", "64", "--word-case", "mixed", "--separator", "-0!", "--require",
          "upper=20,digit=20,symbol=20"},
         kExitUsage,
         "Preparing these passphrases would take longer than the generator's bound of 10 ms. Ask "
         "for fewer words or fewer required characters.\n",
         "このパスフレーズの準備には、生成の上限の10ミリ秒より長くかかります。語数か必須の文字を減"
         "らしてください。\n"},
        {{"-w", "2", "-x", "-"},
         kExitUsage,
         "No separator is left: each is excluded or not allowed by the rules.\n",
         "使える区切り文字が残っていません。どれも除外されているか、規則で許されていません。\n"},
    };
    for (const bool japanese : {false, true}) {
        const test::UserLanguage language(std::vector<std::pair<std::string, std::string>>{
            {"LC_ALL", japanese ? "ja_JP.UTF-8" : "C"}});
        for (const Said& s : said) {
            SCOPED_TRACE(s.args[0] + " " + s.args[1]);
            const test::Outcome o = RunCli(s.args);
            EXPECT_EQ(o.status, s.status);
            EXPECT_EQ(o.out, "");
            std::string expected = japanese ? s.japanese : s.english;
            if (const auto at = expected.find("%s"); at != std::string::npos) {
                expected.replace(at, 2, s.args[1]);
            }
            // Each line of a message names the program.
            for (std::size_t line = 0; line < expected.size();
                 line = expected.find('\n', line) + 1) {
                expected.insert(line, "tarvolin: ");
            }
            // A usage error ends with the line that points to --help.
            const bool usage =
                s.status == kExitUsage && o.err.ends_with(japanese ? tryHelpJa : tryHelp);
            EXPECT_EQ(o.err, usage ? expected + (japanese ? tryHelpJa : tryHelp) : expected);
        }
    }
}

}  // namespace
}  // namespace tarvolin::cli
