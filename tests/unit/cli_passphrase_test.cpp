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

// Each run gets a new test::SeededSource built with 11. Tests that need a failing or differently
// built source call test::RunCliWith themselves, as the failure tests below do.
test::Outcome RunCli(const std::vector<std::string>& args)
{
    return test::RunCliWith(args, [] { return std::make_unique<test::SeededSource>(11); });
}

// A word list in a file of its own for the test's life.
class ListFile {
public:
    // The path is the temporary directory plus a fixed prefix, this object's address and the given
    // name. Two ListFile objects alive at once therefore get different files even with the same
    // name, as RefusalsAndNotesInBothLanguages has several.
    ListFile(const std::string& name, const std::string& content)
        : path_(std::filesystem::temp_directory_path() /
                ("tarvolin_passphrase_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) +
                 name))
    {
        // Binary mode writes "\r\n" and any byte sequence unchanged. The temporary stream is
        // closed at the end of this statement, before any run reads the file.
        std::ofstream(path_, std::ios::binary) << content;
    }
    // The file is removed when the object leaves scope, so each list lasts only as long as the
    // test or loop pass that made it.
    ~ListFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const std::vector<std::string> kFruit = {"apple", "banana", "cherry", "date",
                                         "elder", "fig",    "grape"};

// Every word, the last included, gets its own "\n"; an empty vector gives an empty text.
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
    // Each byte is mapped on its own with std::tolower/toupper, so the title form only raises the
    // first byte. An empty word, from two separators running or one at either end, is never in the
    // list and so rejects the line.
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
        // "mixed" accepts the lower or the title form word by word. Any other mode string accepts
        // nothing, so every line would read as no words.
        const bool cased = (wordCase == "lower" && word == lower) ||
                           (wordCase == "title" && word == title) ||
                           (wordCase == "upper" && word == upper) ||
                           (wordCase == "mixed" && (word == lower || word == title));
        // The list is searched with the lower-cased form, so a list given here must hold its words
        // in lower case for them to match.
        if (!cased || std::find(list.begin(), list.end(), lower) == list.end()) {
            return false;
        }
        // Clearing starts the next word empty; only on success, since a failure ends the whole
        // reading.
        words.push_back(lower);
        word.clear();
        return true;
    };
    // Separators are matched byte by byte, which is enough here because every separator these
    // requests use is one ASCII character.
    for (const char c : line) {
        // A failed word returns an empty vector. The caller compares its size with a count of at
        // least 2, so a malformed line always shows as a mismatch.
        if (separators.find(c) != std::string::npos) {
            if (!take()) {
                return {};
            }
        } else {
            word += c;
        }
    }
    // The last word has no separator after it and is taken here. For example, "Apple.Fig_Date"
    // with separators "._" in title case reads as {apple, fig, date}, size 3.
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
    // The separators and case listed are what the check accepts. Rows that give neither expect "-"
    // and lower, the defaults these rows rely on.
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
    // The built-in ja list is read once and dereferenced directly, so this test needs it to exist.
    const std::vector<std::string> ja = *BuiltinWordList("ja");
    for (const Request& r : requests) {
        std::vector<std::string> args = r.args;
        // Twenty lines per request, each of which must read back as exactly the expected number of
        // words.
        args.insert(args.end(), {"-n", "20"});
        SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
        const test::Outcome o = RunCli(args);
        ASSERT_EQ(o.status, kExitOk) << o.err;
        ASSERT_EQ(o.lines.size(), 20u);
        for (const std::string& line : o.lines) {
            // Only the ja row names the ja list, at r.args[1]. Every other row is read against
            // kFruit, whose file the request passes.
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
    // Four words of the default list, mixed case, with a digit or '-' between words. The rules cap
    // the length at 32 and need a digit and a capital.
    const test::Outcome o = RunCli(
        {"-w", "4", "--separator", "-0123456789", "--word-case", "mixed", "--rules",
         "maxlength: 32; required: digit; required: upper; allowed: lower, [-]", "-n", "200"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    ASSERT_EQ(o.lines.size(), 200u);
    // Every line is checked for the rules: length, at least one digit, at least one capital
    // letter, and nothing but letters, digits and '-'.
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
    // Three words leave two separator places, and the fruit words hold no digit. "digit=2" with
    // separators "-0" can therefore only be met by '0' in both places.
    const test::Outcome counted = RunCli({"--wordlist", fruit.Path(), "-w", "3", "--separator",
                                          "-0", "--require", "digit=2", "-n", "20"});
    ASSERT_EQ(counted.status, kExitOk) << counted.err;
    for (const std::string& line : counted.lines) {
        // Exactly two zeros per line, which is both separators.
        EXPECT_EQ(std::count(line.begin(), line.end(), '0'), 2) << line;
    }
    // Excluded characters take their words away, and the note says how many are left.
    const test::Outcome excluded =
        RunCli({"--wordlist", fruit.Path(), "-w", "3", "-x", "a", "-n", "20"});
    ASSERT_EQ(excluded.status, kExitOk) << excluded.err;
    // Excluding 'a' removes apple, banana, date and grape, leaving cherry, elder and fig: 3 of 7.
    EXPECT_NE(excluded.err.find("Note: 3 words of the 7 are left to draw from.\n"),
              std::string::npos)
        << excluded.err;
    // The default separator '-' holds no 'a', so no 'a' can appear anywhere in a line.
    for (const std::string& line : excluded.lines) {
        EXPECT_EQ(line.find('a'), std::string::npos) << line;
    }
}

TEST(CliPassphrase, EntropySeedAndTheListInUse)
{
    const test::Outcome four = RunCli({"-w", "4", "--entropy"});
    ASSERT_EQ(four.status, kExitOk);
    // Four words at 51.70 bits is 12.925 bits a word; entropy and min-entropy agree because every
    // word is equally likely.
    EXPECT_EQ(four.err, "entropy: 51.70 bits, min-entropy: 51.70 bits\n");
    // Joined, eff-long still reads one way: no word begins another.
    const test::Outcome joined = RunCli({"--separator", "", "--entropy"});
    ASSERT_EQ(joined.status, kExitOk) << joined.err;
    // With no -w, four words fall short of 64 bits (51.70) and five reach 64.62, so five are
    // drawn.
    EXPECT_EQ(joined.err, "entropy: 64.62 bits, min-entropy: 64.62 bits\n");

    const std::vector<std::string> seeded = {"--seed", "5", "-w", "3", "-n", "4"};
    const test::Outcome a = RunCli(seeded);
    // b's source fails on any draw, so equal output shows that the seed alone produced all four
    // lines.
    const test::Outcome b = test::RunCliWith(seeded, [] {
        return std::make_unique<test::FailingSource>();  // --seed never asks the system
    });
    ASSERT_EQ(a.status, kExitOk);
    EXPECT_EQ(a.out, b.out);
    // -n 4 gives four lines.
    EXPECT_EQ(a.lines.size(), 4u);

    // For each built-in list, --list-words prints the list itself, in its order and with nothing
    // else, without needing -w.
    for (const std::string_view name : BuiltinWordListNames()) {
        const test::Outcome listed = RunCli({"--wordlist", std::string(name), "--list-words"});
        EXPECT_EQ(listed.status, kExitOk);
        EXPECT_EQ(listed.lines, *BuiltinWordList(name)) << name;
    }
    // CRLF, a blank line and a last line without "\n": the listing drops the "\r" and the blank
    // line and keeps the unterminated last word.
    const ListFile fruit("fruit", "apple\r\nbanana\n\ncherry");
    const test::Outcome listed = RunCli({"--list-words", "--wordlist", fruit.Path()});
    EXPECT_EQ(listed.lines, (std::vector<std::string>{"apple", "banana", "cherry"}));
}

TEST(CliPassphrase, SourceAndOutputFailuresStopAfterWholeLines)
{
    // A source that fails at once: nothing reaches standard output and the message says no
    // password was made.
    const test::Outcome none =
        test::RunCliWith({"-w", "3"}, [] { return std::make_unique<test::FailingSource>(); });
    EXPECT_EQ(none.status, kExitFailure);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "tarvolin: Could not get random numbers. No password was made.\n");

    // This run is expected to print some lines and then fail to get numbers. It must stop at a
    // line's end, and the message must count exactly the lines printed.
    const test::Outcome ends = test::RunCliWith(
        {"-w", "3", "-n", "100000"}, [] { return std::make_unique<test::SeededSource>(3, 2); });
    EXPECT_EQ(ends.status, kExitFailure);
    ASSERT_FALSE(ends.lines.empty());
    EXPECT_EQ(ends.out.back(), '\n');
    EXPECT_EQ(ends.err, "tarvolin: Could not get random numbers; stopped after writing " +
                            std::to_string(ends.lines.size()) + " passwords.\n");

    // Room for one line and part of the next.
    const test::Outcome line = RunCli({"--seed", "1", "-w", "1", "--wordlist", "ja"});
    // With the same seed and list, the first of the five lines equals line.out. The buffer thus
    // holds that line whole plus three bytes of the second.
    test::FillingBuffer room(line.out.size() + 3);
    const test::Outcome cut = test::RunCliWith(
        {"--seed", "1", "-w", "1", "--wordlist", "ja", "-n", "5"},
        [] { return std::make_unique<test::SeededSource>(11); }, &room);
    EXPECT_EQ(cut.status, kExitFailure);
    // Only whole lines are counted, though bytes of the second line were written.
    EXPECT_NE(cut.err.find("stopped after writing 1 whole password.\n"), std::string::npos)
        << cut.err;
}

// A refusal or note, its exit status and its text in each language; "%s" in a text stands for
// args[1], filled in by the loop.
struct Said {
    std::vector<std::string> args;
    int status;
    const char* english;
    const char* japanese;
};

TEST(CliPassphrase, RefusalsAndNotesInBothLanguages)
{
    const ListFile twice("twice", "alpha\nbeta\nAlpha\n");
    // Joined with no separator, fine+related and finer+elated both spell finerelated. Four words
    // give 2.00 bits a word, as the note says.
    const ListFile joined("joined", "fine\nrelated\nfiner\nelated\n");
    // ćd written decomposed, then composed; a zero-width space after a blank line.
    const ListFile nfd("nfd",
                       "c\xcc\x81"
                       "d\n\xc4\x87"
                       "d\n");
    const ListFile hidden("hidden", "apple\n \t\nba\xe2\x80\x8bnana\n");
    // No ListFile writes this name, so the path names no file.
    const std::string missing =
        (std::filesystem::temp_directory_path() / "tarvolin_no_such_list").string();
    const std::string tryHelp = "Try 'tarvolin --help' for more information.\n";
    const std::string tryHelpJa = "使い方は tarvolin --help で確認できます。\n";
    // Every row expects nothing on standard output, only the message on standard error.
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
         "Invalid value '-\\n' for --separator: its character 2, U+000A, is a control "
         "character.\n",
         "--separator の値「-\\n」は使えません。2文字目の U+000A は制御文字です。\n"},
        {{"--word-case", "camel"},
         kExitUsage,
         "Invalid value 'camel' for --word-case: it takes lower, title, upper or mixed.\n",
         "--word-case の値「camel」は使えません。lower、title、upper、mixed "
         "のいずれかを指定してください。\n"},
        {{"--wordlist", missing},
         kExitUsage,
         "The word list %s is neither a built-in list (eff-long, eff-short, ja) nor a file.\n",
         "単語リスト %s は組み込みのリスト (eff-long, eff-short, ja) "
         "でもファイルでもありません。\n"},
        {{"--wordlist", "eff"},
         kExitUsage,
         "The word list eff is neither a built-in list (eff-long, eff-short, ja) nor a file.\n",
         "単語リスト eff は組み込みのリスト (eff-long, eff-short, ja) "
         "でもファイルでもありません。\n"},
        {{"--wordlist", nfd.Path()},
         kExitUsage,
         "The word list %s, line 2: the same word as line 1 in this case.\n",
         "単語リスト %s の2行目: この大文字小文字の指定では1行目と同じ単語になります。\n"},
        {{"--wordlist", hidden.Path()},
         kExitUsage,
         "The word list %s, line 3: an invisible format character, U+200B.\n",
         "単語リスト %s の3行目: 目に見えない書式文字 U+200B があります。\n"},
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
          "upper=20,digit=20,symbol=20", "--rules", "minlength: 500"},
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
    // Each pass sets LC_ALL for its runs through a test::UserLanguage that lives for that pass:
    // first the C locale, for English, then ja_JP.UTF-8.
    for (const bool japanese : {false, true}) {
        const test::UserLanguage language(std::vector<std::pair<std::string, std::string>>{
            {"LC_ALL", japanese ? "ja_JP.UTF-8" : "C"}});
        for (const Said& s : said) {
            SCOPED_TRACE(s.args[0] + " " + s.args[1]);
            const test::Outcome o = RunCli(s.args);
            EXPECT_EQ(o.status, s.status);
            EXPECT_EQ(o.out, "");
            std::string expected = japanese ? s.japanese : s.english;
            // Only the first "%s" is replaced, with args[1], the list's path or name as the user
            // gave it.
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

// Each refusal of a user's list names the line, and the character by its code
// where one is at fault; nothing is printed.
TEST(CliPassphrase, RefusedListsSayTheLineAndTheCharacter)
{
    struct Refused {
        std::string list;
        std::vector<std::string> args;
        std::string message;
    };
    // Each list is refused before anything is printed. The expected text says which line is at
    // fault, or, in the last row, that fewer than two words remain once blank lines are skipped.
    const Refused cases[] = {
        {"apple\n\xc2\xa0\nbanana\n",
         {},
         "line 2: a space other than the plain space (U+0020), U+00A0."},
        {"apple\nban\x01"
         "ana\n",
         {},
         "line 2: a control character, U+0001."},
        {"apple\n\xef\xbb\xbf"
         "banana\n",
         {},
         "line 2: an invisible format character, U+FEFF."},
        {"apple\n\xcc\x81"
         "banana\n",
         {},
         "line 2: the word begins with a combining mark, U+0301."},
        {"apple\n\xe1\x85\xa1\n",
         {},
         "line 2: the word begins with U+1161, which would join the character before it."},
        {"apple\n" + std::string(65, 'a') + "\n", {}, "line 2: a word of more than 64 characters."},
        {"apple\n" + std::string(64, 'a') + "\n\xff\n", {}, "line 3: not valid UTF-8."},
        {"apple\ndrop-down\n", {}, "line 2: a character of the separators, U+002D."},
        {"apple\nnaka\xe3\x83\xbbguro\n",
         {"--separator", "-\xe3\x83\xbb"},
         "line 2: a character of the separators, U+30FB."},
        // Without the locale, ilik and ılık are both ILIK.
        {"ilik\nbanana\n\xc4\xb1l\xc4\xb1k\n",
         {"--word-case", "upper"},
         "line 3: the same word as line 1 in this case."},
        {"\n \napple\n", {}, "holds fewer than 2 words."},
    };
    for (const Refused& c : cases) {
        // A fresh file per case, removed at the end of the pass.
        const ListFile file("refused", c.list);
        // The same base request for every case, with the case's own arguments appended after it.
        std::vector<std::string> args = {"--wordlist", file.Path(), "-w", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::Outcome o = RunCli(args);
        SCOPED_TRACE(c.message);
        EXPECT_EQ(o.status, kExitUsage);
        EXPECT_EQ(o.out, "");
        const std::string name = "tarvolin: The word list " + file.Path();
        // Line messages follow the list's name after a comma, the others after a space. For
        // example, "...The word list <path> holds fewer than 2 words."
        EXPECT_EQ(o.err, name + (c.message.starts_with("line") ? ", " : " ") + c.message + "\n");
    }
}

// A word of the fixture in the forms a case mode writes it in, written out by
// hand: the reference the listing is checked against.
struct Forms {
    std::string lower;
    std::string title;
    std::string upper;
};

// The title form of 7up is its lower form, so mixed lists it once. baaad has three a's running, so
// max-consecutive 2 drops it.
const std::vector<Forms> kCasedWords = {
    {"élan", "Élan", "ÉLAN"},    {"œuf", "Œuf", "ŒUF"},       {"ǆem", "ǅem", "ǄEM"},
    {"apple", "Apple", "APPLE"}, {"zoo", "Zoo", "ZOO"},       {"baaad", "Baaad", "BAAAD"},
    {"7up", "7up", "7UP"},       {"ωmega", "Ωmega", "ΩMEGA"}, {"kiwi", "Kiwi", "KIWI"},
};

// What the rules of a request allow: everything without rules, printable
// ASCII under rules that name no allowed class, or only a to z.
enum class Allowed { All, Ascii, AsciiLower };

// The forms a request draws, by brute force: every form of every word, kept
// when none of its bytes is excluded, each is one the rules allow, and no
// byte repeats more than `maxConsecutive` times running; each distinct string once.
std::vector<std::string> ReferenceListing(const std::string& wordCase, const std::string& excluded,
                                          Allowed allowed, std::size_t maxConsecutive)
{
    std::vector<std::string> listed;
    // run is the length of the equal-byte run ending at i: for "baaad" it goes 1, 1, 2, 3, 1, so a
    // limit of 2 fails at the third a. Every check is on single bytes, so any byte of a multi-byte
    // character fails both ASCII ranges.
    const auto keeps = [&](const std::string& form) {
        std::size_t run = 0;
        for (std::size_t i = 0; i < form.size(); ++i) {
            const char c = form[i];
            run = i > 0 && form[i - 1] == c ? run + 1 : 1;
            if (excluded.find(c) != std::string::npos ||
                (maxConsecutive != 0 && run > maxConsecutive) ||
                (allowed == Allowed::Ascii && !(c >= ' ' && c <= '~')) ||
                (allowed == Allowed::AsciiLower && !(c >= 'a' && c <= 'z'))) {
                return false;
            }
        }
        return true;
    };
    for (const Forms& w : kCasedWords) {
        std::vector<std::string> forms;
        // Mixed draws the lower form and, where it differs, the title form.
        if (wordCase == "lower" || wordCase == "mixed") {
            forms.push_back(w.lower);
        }
        if (wordCase == "title" || (wordCase == "mixed" && w.title != w.lower)) {
            forms.push_back(w.title);
        }
        if (wordCase == "upper") {
            forms.push_back(w.upper);
        }
        for (const std::string& form : forms) {
            // A form is kept once, at its first place. The listing is compared in order, word by
            // word with lower before title.
            if (keeps(form) && std::find(listed.begin(), listed.end(), form) == listed.end()) {
                listed.push_back(form);
            }
        }
    }
    return listed;
}

TEST(CliPassphrase, ListWordsPrintsTheFormsTheRequestDraws)
{
    std::string lines;
    for (const Forms& w : kCasedWords) {
        lines += w.lower + "\n";
    }
    // Decomposed and with blank lines, the list is still printed in NFC.
    lines = "e\xcc\x81lan\n \n" + lines.substr(lines.find('\n') + 1);
    const ListFile file("cased", lines);
    struct Request {
        std::vector<std::string> args;
        std::string wordCase;
        std::string excluded;
        // The defaults make a row without rules allow everything with no limit on runs.
        Allowed allowed = Allowed::All;
        std::size_t maxConsecutive = 0;
    };
    const Request requests[] = {
        {{}, "lower", ""},
        {{"--word-case", "mixed"}, "mixed", ""},
        {{"--word-case", "title"}, "title", ""},
        {{"--word-case", "upper"}, "upper", ""},
        // -x is exact: z leaves Zoo to the title form.
        {{"--word-case", "mixed", "-x", "z"}, "mixed", "z"},
        {{"--word-case", "mixed", "-B"}, "mixed", "0O1Il|"},
        {{"--rules", "allowed: lower, [-]", "--word-case", "mixed"},
         "mixed",
         "",
         Allowed::AsciiLower},
        // Rules that allow no class allow printable ASCII: the words outside it go.
        {{"--rules", "max-consecutive: 2", "--word-case", "title"}, "title", "", Allowed::Ascii, 2},
    };
    for (const Request& r : requests) {
        std::vector<std::string> args = {"--list-words", "--wordlist", file.Path()};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const test::Outcome o = RunCli(args);
        // The trace names the first and the last extra argument, or "plain" for the row with none.
        SCOPED_TRACE(args.size() > 3 ? args[3] + " " + args.back() : "plain");
        ASSERT_EQ(o.status, kExitOk) << o.err;
        // The program's listing must equal the hand-built reference exactly, order included.
        EXPECT_EQ(o.lines, ReferenceListing(r.wordCase, r.excluded, r.allowed, r.maxConsecutive));
    }
}

// A separator's character is named by its place and its code, as it may not
// be seen; under a UTF-8 locale (as on Windows) the value is quoted as given.
TEST(CliPassphrase, RefusedSeparatorsSayThePlaceAndTheCode)
{
    struct Refused {
        std::string separators;
        std::string reason;
    };
    const Refused cases[] = {
        {"-\xc2\xa0", "its character 2, U+00A0, is a space other than the plain space (U+0020)."},
        {"\xe2\x80\x8b", "its character 1, U+200B, is an invisible format character."},
        {"-.\xcc\x81",
         "its character 3, U+0301, is a combining mark, which has no letter of its own to go "
         "on."},
        {"\xe1\x85\xa1", "its character 1, U+1161, would join the end of the word before it."},
        {"\xe2\x84\xab",
         "its character 1, U+212B, is written otherwise in Unicode's normal form (NFC); give "
         "that form."},
        {"-\xff", "it takes printable UTF-8 characters."},
    };
    // Under a UTF-8 locale the separators are quoted byte for byte as given.
    const test::UserLanguage language(
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "C.UTF-8"}});
    for (const Refused& c : cases) {
        const test::Outcome o = RunCli({"--separator", c.separators, "-w", "3"});
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(o.status, kExitUsage);
        EXPECT_EQ(o.out, "");
        // The one value that is not UTF-8 is expected with its bad byte written as an escape, the
        // rest as given.
        const std::string quoted = c.separators == "-\xff" ? "-\\xFF" : c.separators;
        // Each refusal is a usage error, so the help line follows the message.
        EXPECT_EQ(o.err, "tarvolin: Invalid value '" + quoted + "' for --separator: " + c.reason +
                             "\nTry 'tarvolin --help' for more information.\n");
    }
    // In Japanese too.
    const test::UserLanguage japanese(
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "ja_JP.UTF-8"}});
    // No -w here: the separator is refused before the word count matters.
    const test::Outcome o = RunCli({"--separator", "-\xc2\xa0"});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.err,
              "tarvolin: --separator の値「-\xc2\xa0」は使えません。2文字目の U+00A0 は通常の空白 "
              "(U+0020) 以外の空白です。\n使い方は tarvolin --help で確認できます。\n");
}

}  // namespace
}  // namespace tarvolin::cli
