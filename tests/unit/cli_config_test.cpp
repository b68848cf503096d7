// The configuration file, run in-process: files good and bad, the layers of
// [default], a profile and the command line, where the user's file is, and
// the sites a file adds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_app.h"
#include "cli/config_place.h"
#include "cli/option_layers.h"
#include "cli/options.h"
#include "persistence/config_file.h"
#include "tests/unit/cli_run.h"
#include "tests/unit/test_support.h"
#include "tests/unit/user_language.h"

namespace tarvolin::cli {
namespace {

// A folder of the test's own, removed afterwards.
class Folder {
public:
    // The folder is named after the running test, so tests get separate folders. remove_all first
    // clears whatever an earlier, interrupted run left there.
    Folder()
        : path_(std::filesystem::temp_directory_path() /
                ("tarvolin-config-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // Copying is forbidden, because each copy's destructor would delete the same folder.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { std::filesystem::remove_all(path_); }

    // Writes `text` to `name` in the folder; its path as --config takes it.
    std::string Write(const std::string& name, const std::string& text) const
    {
        // Missing parent folders are created, so nested names such as user/tarvolin/config work.
        const std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode writes \r\n and BOM bytes exactly as given. The temporary stream is closed,
        // and so flushed, at the end of this statement, before the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return Utf8(file);
    }
    const std::filesystem::path& Path() const { return path_; }

    // Copies the UTF-8 bytes of the path into a std::string, the form the command-line arguments
    // take.
    static std::string Utf8(const std::filesystem::path& path)
    {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    }

private:
    std::filesystem::path path_;
};

// Runs with the same scripted randomness every time, so that two runs that
// mean the same options print the same secrets and the same notes.
test::Outcome RunSeeded(const std::vector<std::string>& args,
                        const RunEnvironment& environment = {})
{
    // Every run gets its own fresh SeededSource(7), so the same options lead to the same draws.
    return test::RunCliWith(
        args, [] { return std::make_unique<test::SeededSource>(7); }, nullptr, environment);
}

// args is taken by value, so the caller's list is left unchanged. The extra arguments are appended
// after it.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(CliConfig, AFileMeansWhatTheSameOptionsTypedInItsOrderMean)
{
    const struct {
        const char* file;
        std::vector<std::string> args;   // after --config FILE
        std::vector<std::string> typed;  // the same run without a file
    } cases[] = {
        {"[default]\nlength = 20\ncount = 3\n", {}, {"-l", "20", "-n", "3"}},
        {"[default]\nlength = 20\n", {"-l", "9"}, {"-l", "9"}},
        {"# a comment\n; another\n[default]\n  symbols =   required  \n", {}, {"-s", "required"}},
        {"[default]\nno-ambiguous = yes\nentropy = yes\n", {}, {"-B", "--entropy"}},
        {"[default]\nwords = 5\nseparator = \" \"\nword-case = title\n",
         {},
         {"-w", "5", "--separator", " ", "--word-case", "title"}},
        {"[default]\nwords = 3\nseparator = \"\"\n", {}, {"-w", "3", "--separator", ""}},
        {"[default]\nrules = minlength: 12; required: digit; allowed: lower\n",
         {},
         {"--rules", "minlength: 12; required: digit; allowed: lower"}},
        {"[default]\nrequire = digit=2\nmin-entropy = 60\n",
         {},
         {"--require", "digit=2", "--min-entropy", "60"}},
        {"\xEF\xBB\xBF[default]\r\nlength = 8\r\n", {}, {"-l", "8"}},
        // A profile comes after [default], the command line after both.
        {"[default]\nlength = 20\n[profile work]\nlength = 30\nsymbols = required\n",
         {"-p", "work"},
         {"-l", "30", "-s", "required"}},
        {"[default]\nlength = 20\n[profile work]\nlength = 30\n",
         {"-p", "work", "-l", "6"},
         {"-l", "6"}},
        {"[profile work]\nlength = 30\n", {}, {}},
        // A later "no" turns an earlier "yes" off.
        {"[default]\nno-ambiguous = yes\n[profile plain]\nno-ambiguous = no\n",
         {"--profile", "plain"},
         {}},
        // A later value of an option that adds up replaces the earlier ones;
        // repeats on the command line still add up.
        {"[default]\nexclude = abc\n", {"-x", "d", "-x", "e"}, {"-x", "de"}},
        {"[default]\nexclude = abc\n[profile p]\nno-ambiguous = yes\n",
         {"-p", "p"},
         {"-x", "abc", "-B"}},
        {"[default]\nrules = minlength: 30\n",
         {"--rules", "maxlength: 10"},
         {"--rules", "maxlength: 10"}},
        {"[default]\nrequire = upper\n", {"--require", "digit"}, {"--require", "digit"}},
        // A layer that chooses a mode drops what of the earlier ones conflicts
        // with it.
        {"[default]\nlength = 20\n[profile phrase]\nwords = 6\n", {"-p", "phrase"}, {"-w", "6"}},
        {"[default]\ncase = upper\n", {"--site", "ana.co.jp"}, {"--site", "ana.co.jp"}},
        {"[default]\ncase = upper\nlength = 12\n",
         {"--rules", "required: digit"},
         {"-l", "12", "--rules", "required: digit"}},
        {"[default]\nwords = 6\nseparator = -\nword-case = upper\n", {"-l", "12"}, {"-l", "12"}},
        {"[default]\nseparator = -\n", {"-c", "lower"}, {"-c", "lower"}},
        {"[default]\nmin-entropy = 80\n", {"-l", "30"}, {"-l", "30"}},
        {"[default]\nlength = 30\n", {"--min-entropy", "50"}, {"--min-entropy", "50"}},
        // A passphrase from the file under a site of the command line, as
        // typed in that order.
        {"[default]\nwords = 4\nseparator = 0123456789\nword-case = mixed\n",
         {"--site", "https://www.apple.com/account"},
         {"-w", "4", "--separator", "0123456789", "--word-case", "mixed", "--site",
          "https://www.apple.com/account"}},
        {"[default]\nsettings = no-such-file\n", {"-w", "3"}, {"-w", "3"}},
        // A site of the file meets --strict-site of the command line, and a
        // strict-site of the file waits for a site.
        {"[profile s]\nsite = ana.co.jp\n",
         {"-p", "s", "--strict-site"},
         {"--site", "ana.co.jp", "--strict-site"}},
        {"[default]\nstrict-site = yes\n", {}, {}},
    };
    // One folder for all cases. The file is rewritten under the same name each time, so every case
    // sees only its own text.
    const Folder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = folder.Write("config", c.file);
        // The typed run uses --no-config, so no user's file can add layers to the comparison.
        const test::Outcome fromFile = RunSeeded(With({"--config", file}, c.args));
        const test::Outcome typed = RunSeeded(With({"--no-config"}, c.typed));
        // Without this check, a case where both runs failed alike would still pass.
        EXPECT_EQ(fromFile.status, kExitOk) << fromFile.err;
        EXPECT_EQ(fromFile.status, typed.status);
        EXPECT_EQ(fromFile.out, typed.out);
        EXPECT_EQ(fromFile.err, typed.err);
    }
}

// Each file is refused with status 2, nothing on standard output and the
// message; "FILE" stands for the file's path.
struct Refused {
    const char* file;
    std::vector<std::string> args;  // after --config FILE
    const char* message;
};

// Replaces every occurrence of FILE with the path. For example, "tarvolin: FILE:2: ..." with the
// file /tmp/d/config becomes "tarvolin: /tmp/d/config:2: ...".
std::string Expected(const char* message, const std::string& file)
{
    std::string text = message;
    for (std::size_t at; (at = text.find("FILE")) != std::string::npos;) {
        text.replace(at, 4, file);
    }
    return text;
}

void ExpectRefused(const Refused& c, const Folder& folder)
{
    SCOPED_TRACE(c.file);
    // Written under the same name as in the other tests, so the path in the message is the one
    // passed to --config.
    const std::string file = folder.Write("config", c.file);
    const test::Outcome o = RunSeeded(With({"--config", file}, c.args));
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, Expected(c.message, file));
}

TEST(CliConfig, ABadFileIsRefusedWithItsLineAndWhatIsWrong)
{
    // Each case pins the line reported (the line of the later key when two clash) and the full
    // text, including the "Did you mean" hint where one is given.
    const Refused cases[] = {
        {"[default]\nlenght = 20\n",
         {},
         "tarvolin: FILE:2: there is no option 'lenght'. Did you mean length?\n"},
        {"[default]\ncolour = red\n", {}, "tarvolin: FILE:2: there is no option 'colour'.\n"},
        {"[default]\n--length = 20\n",
         {},
         "tarvolin: FILE:2: there is no option '--length'. Did you mean length?\n"},
        {"[default]\nlength = 0\n",
         {},
         "tarvolin: FILE:2: Invalid value '0' for length: it takes a whole number from 1 to "
         "65535.\n"},
        {"[default]\nlength = \n",
         {},
         "tarvolin: FILE:2: Invalid value '' for length: it takes a whole number from 1 to "
         "65535.\n"},
        {"[profile x]\ncase = title\n",
         {},
         "tarvolin: FILE:2: Invalid value 'title' for case: it takes upper, lower or both.\n"},
        {"[default]\nword-case = Title\n",
         {},
         "tarvolin: FILE:2: Invalid value 'Title' for word-case: it takes lower, title, upper or "
         "mixed.\n"},
        {"[default]\nno-ambiguous = true\n",
         {},
         "tarvolin: FILE:2: Invalid value 'true' for no-ambiguous: it takes yes or no.\n"},
        {"[default]\nseed = 5\n",
         {},
         "tarvolin: FILE:2: seed cannot be set in a file: a fixed seed would make every password "
         "predictable.\n"},
        {"[default]\nhelp = yes\n",
         {},
         "tarvolin: FILE:2: 'help' is an option of the command line only, never of a file.\n"},
        {"[default]\nprofile = work\n",
         {},
         "tarvolin: FILE:2: 'profile' is an option of the command line only, never of a file.\n"},
        {"[default]\nconfig = other\n",
         {},
         "tarvolin: FILE:2: 'config' is an option of the command line only, never of a file.\n"},
        {"[default]\nlist-sites = yes\n",
         {},
         "tarvolin: FILE:2: 'list-sites' is an option of the command line only, never of a "
         "file.\n"},
        {"[default]\nrules = minlength 8\n",
         {},
         "tarvolin: FILE:2: rules, character 10: expected \":\" after minlength.\n"},
        // Conflicts within one section are errors, on the later line.
        {"[default]\nlength = 20\nwords = 6\n",
         {},
         "tarvolin: FILE:3: --length cannot be given with a passphrase: the words decide the "
         "length and the kinds of characters.\n"},
        {"[profile p]\ncase = upper\nrules = minlength: 8\n",
         {},
         "tarvolin: FILE:3: --rules and --case cannot be given together: the rules decide the "
         "kinds of characters.\n"},
        // The reader's faults.
        {"length = 20\n",
         {},
         "tarvolin: FILE:1: 'length' comes before any section; put it under [default] or [profile "
         "NAME].\n"},
        {"[default]\nlength = 20\nlength = 21\n",
         {},
         "tarvolin: FILE:3: 'length' is given twice in this section; the first is on line 2.\n"},
        {"[profile a]\n[profile a]\n",
         {},
         "tarvolin: FILE:2: the profile 'a' is given twice; the first is on line 1.\n"},
        {"[default]\n[default]\n",
         {},
         "tarvolin: FILE:2: [default] is given twice; the first is on line 1.\n"},
        {"[defaults]\n",
         {},
         "tarvolin: FILE:1: there is no section [defaults]; the sections are [default], [profile "
         "NAME] and [site HOST].\n"},
        {"[profile]\n", {}, "tarvolin: FILE:1: [profile] needs a name after profile.\n"},
        {"[default x]\n",
         {},
         "tarvolin: FILE:1: [default] takes no name, but is followed by 'x'.\n"},
        {"[default\n",
         {},
         "tarvolin: FILE:1: a section is written [default], [profile NAME] or [site HOST].\n"},
        {"[default]\nlength\n",
         {},
         "tarvolin: FILE:2: expected 'key = value', a [section], or a comment starting with # or "
         ";.\n"},
        {"[default]\n= 5\n", {}, "tarvolin: FILE:2: a key is missing before '='.\n"},
        {"[default]\nseparator = \"-\n",
         {},
         "tarvolin: FILE:2: the value of 'separator' opens a double quote that it does not "
         "close.\n"},
        {"[default]\nlength = 2\xFF\n", {}, "tarvolin: FILE:2: the line is not valid UTF-8.\n"},
        {"[default]\nlength = 2\x01\n",
         {},
         "tarvolin: FILE:2: the line holds a control character; of those, only a tab may stand in "
         "a line.\n"},
        // Sites.
        {"[site example.com]\nlength = 8\n",
         {},
         "tarvolin: FILE:2: a [site] section takes the key rules only, not 'length'.\n"},
        {"[site example.com]\n",
         {},
         "tarvolin: FILE:1: the site example.com has no rules: give them as rules = ...\n"},
        {"[site exa_mple.com]\nrules = minlength: 8\n",
         {},
         "tarvolin: FILE:1: Invalid value 'exa_mple.com' for [site]: a host holds only letters, "
         "digits, '-' and '.'.\n"},
        {"[site Example.COM.]\nrules = minlength: 8\n[site https://example.com/]\nrules = "
         "minlength: 9\n",
         {},
         "tarvolin: FILE:3: the site 'example.com' is given twice; the first is on line 1.\n"},
        {"[site example.com]\nrules = required: nothing\n",
         {},
         "tarvolin: FILE:2: rules, character 11: \"nothing\" is not a character class. Expected "
         "upper, lower, digit, special, ascii-printable, unicode or [...].\n"},
        // A profile that is not there, and the profiles that are.
        {"[profile work]\n[profile home]\n",
         {"-p", "travel"},
         "tarvolin: There is no profile 'travel' in FILE; its profiles are: work, home.\n"},
        {"[default]\nlength = 8\n",
         {"-p", "travel"},
         "tarvolin: There is no profile 'travel' in FILE, which has none.\n"},
        // The file is checked whole, whichever profile a run uses.
        {"[profile good]\nlength = 9\n[profile bad]\nlength = x\n",
         {"-p", "good"},
         "tarvolin: FILE:4: Invalid value 'x' for length: it takes a whole number from 1 to "
         "65535.\n"},
    };
    // One folder; each case overwrites the file before its run.
    const Folder folder;
    for (const Refused& c : cases) {
        ExpectRefused(c, folder);
    }
}

TEST(CliConfig, AFileOverTheLimitIsRefusedUnread)
{
    const Folder folder;
    // The "[default]\n" header is 10 bytes, so this file is kMaxConfigFileSize + 10 bytes and is
    // over the limit.
    const std::string file =
        folder.Write("config", "[default]\n" + std::string(kMaxConfigFileSize, '#'));
    const test::Outcome o = RunSeeded({"--config", file});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    // The limit is named in the message as a plain number, so this check also ties
    // kMaxConfigFileSize to 1048576.
    EXPECT_EQ(o.err, "tarvolin: " + file + ": the file is larger than 1048576 bytes.\n");
    // At the limit it is read.
    folder.Write("config", "[default]\n" + std::string(kMaxConfigFileSize - 10, '#'));
    EXPECT_EQ(RunSeeded({"--config", file}).status, kExitOk);
}

TEST(CliConfig, TheMessagesAreInTheUsersLanguage)
{
    // The cases run under LC_ALL set to a Japanese UTF-8 locale, so the same faults must come out
    // in Japanese with the same FILE:line prefix.
    const test::UserLanguage language(
        std::vector<std::pair<std::string, std::string>>{{"LC_ALL", "ja_JP.UTF-8"}});
    const Refused cases[] = {
        {"[default]\nlenght = 20\n",
         {},
         "tarvolin: FILE:2: オプション「lenght」はありません。length のことですか?\n"},
        {"[default]\nlength = 0\n",
         {},
         "tarvolin: FILE:2: length "
         "の値「0」は使えません。1から65535までの整数を指定してください。\n"},
        {"[default]\nseed = 5\n",
         {},
         "tarvolin: FILE:2: seed はファイルでは指定できません。シードを固定すると、"
         "すべてのパスワードが予測できてしまいます。\n"},
        {"[profile a]\n[profile b]\n",
         {"-p", "c"},
         "tarvolin: プロファイル「c」は FILE にありません。あるプロファイル: a、b。\n"},
    };
    const Folder folder;
    for (const Refused& c : cases) {
        ExpectRefused(c, folder);
    }
}

TEST(CliConfig, ACommandLineConflictIsStillAnError)
{
    const Folder folder;
    const std::string file = folder.Write("config", "[default]\nwords = 6\n");
    // The file's words = 6 is a lower layer. The conflict comes from -l and -w both being typed on
    // the command line, which no layering removes.
    const test::Outcome o = RunSeeded({"--config", file, "-l", "5", "-w", "3"});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_EQ(o.out, "");
    // Only the start is checked, because more text may follow the conflict message.
    EXPECT_TRUE(o.err.starts_with(
        "tarvolin: --length cannot be given with a passphrase: the words decide the length "
        "and the kinds of characters.\n"))
        << o.err;
}

TEST(CliConfig, WhichFileIsRead)
{
    const Folder folder;
    // The user's file sits at the place the RunEnvironment below names, with a [default] and a
    // profile p.
    const std::string user =
        folder.Write("user/tarvolin/config", "[default]\nlength = 11\n[profile p]\nlength = 13\n");
    const std::string other = folder.Write("other", "[default]\nlength = 17\n");
    const RunEnvironment environment{folder.Path() / "user" / "tarvolin" / "config"};
    // Returns the length of the first printed password, or 0 when nothing was printed, so a failed
    // run shows up as a wrong length rather than a crash.
    const auto length = [&](const std::vector<std::string>& args) {
        const test::Outcome o = RunSeeded(args, environment);
        EXPECT_EQ(o.status, kExitOk) << o.err;
        return o.lines.empty() ? 0 : o.lines[0].size();
    };
    // 11 comes from the user's [default] and 13 from its profile p. 17 shows that --config reads
    // the other file instead of the user's. 8 is the length with no file read at all.
    EXPECT_EQ(length({}), 11u);
    EXPECT_EQ(length({"-p", "p"}), 13u);
    EXPECT_EQ(length({"--config", other}), 17u);
    EXPECT_EQ(length({"--no-config"}), 8u);
    // No user's file: the defaults, and no file to hold a profile.
    EXPECT_EQ(RunSeeded({}, {folder.Path() / "none" / "config"}).lines.at(0).size(), 8u);
    EXPECT_EQ(RunSeeded({}).lines.at(0).size(), 8u);
    // Without a file, -p has nothing to choose from, and the message says why instead of listing
    // profiles.
    const test::Outcome noProfile = RunSeeded({"--no-config", "-p", "p"}, environment);
    EXPECT_EQ(noProfile.status, kExitUsage);
    EXPECT_EQ(noProfile.err, "tarvolin: There is no profile 'p': no configuration file is read.\n");
}

TEST(CliConfig, AFileThatCannotBeReadFailsWithItsReason)
{
    const Folder folder;
    // A path in the test's own folder that is never created.
    const std::string missing = Folder::Utf8(folder.Path() / "missing");
    test::Outcome o = RunSeeded({"--config", missing});
    // A file that cannot be read gives kExitFailure, not the usage status that a file with bad
    // content gets.
    EXPECT_EQ(o.status, kExitFailure);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err,
              "tarvolin: Could not read the configuration file " + missing + ": no such file.\n");
    // The user's file, where a folder stands.
    std::filesystem::create_directories(folder.Path() / "tarvolin" / "config");
    const std::filesystem::path place = folder.Path() / "tarvolin" / "config";
    o = RunSeeded({}, {place});
    EXPECT_EQ(o.status, kExitFailure);
    EXPECT_EQ(o.err, "tarvolin: Could not read the configuration file " + Folder::Utf8(place) +
                         ": not a regular file.\n");
    // --no-config reads nothing, not even a file that is not right.
    EXPECT_EQ(RunSeeded({"--no-config"}, {place}).status, kExitOk);
    // Giving both options is a usage error, reported before the missing file is ever looked at.
    o = RunSeeded({"--config", missing, "--no-config"});
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_TRUE(o.err.starts_with("tarvolin: --config and --no-config cannot be given together.\n"))
        << o.err;
    // --help needs no file.
    EXPECT_EQ(RunSeeded({"--help"}, {place}).status, kExitOk);
}

TEST(CliConfig, ListProfilesPrintsEachProfileAsTheFileWritesIt)
{
    const Folder folder;
    // The file mixes a [default], a site and two profiles. The second profile's name has spaces
    // around it, and one value is a quote written inside quotes.
    const std::string file = folder.Write(
        "config",
        "[default]\nlength = 20\n\n[profile work]\nrules = minlength: 16; required: digit\n"
        "no-ambiguous = yes\n[site example.com]\nrules = minlength: 8\n"
        "[profile  phrase ]\nwords = 6\nseparator = \" \"\nexclude = \"\"\"\n");
    const test::Outcome o = RunSeeded({"--config", file, "--list-profiles"});
    EXPECT_EQ(o.status, kExitOk) << o.err;
    // Only profiles are printed: [default] and [site] sections are left out, the name is trimmed,
    // a blank line separates profiles, and quoted values are kept exactly as the file writes them.
    EXPECT_EQ(o.out,
              "[profile work]\nrules = minlength: 16; required: digit\nno-ambiguous = yes\n\n"
              "[profile phrase]\nwords = 6\nseparator = \" \"\nexclude = \"\"\"\n");
    EXPECT_EQ(o.err, "");
    // With no file read, there are no profiles and nothing is printed.
    EXPECT_EQ(RunSeeded({"--no-config", "--list-profiles"}).out, "");
}

TEST(CliConfig, ASiteOfTheFileReplacesOrAddsToTheBuiltInRules)
{
    const Folder folder;
    // The hosts are written as ANA.co.jp, as a full URL and as a plain host. The output below
    // shows them as bare lower-case hosts.
    const std::string file = folder.Write(
        "config",
        "[site ANA.co.jp]\nrules = minlength: 20; allowed: digit\n"
        "[site https://id.apple.com/]\nrules = minlength: 24; allowed: lower\n"
        "[site example.invalid]\nrules = minlength: 10; maxlength: 10; allowed: upper\n");
    test::Outcome o = RunSeeded({"--config", file, "--site", "www.ana.co.jp"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.err, "tarvolin: rules of ana.co.jp: minlength: 20; allowed: digit\n");
    EXPECT_EQ(o.lines.at(0).find_first_not_of("0123456789"), std::string::npos) << o.lines[0];
    EXPECT_EQ(o.lines[0].size(), 20u);
    // The longest suffix of the built-in hosts and the file's together.
    o = RunSeeded({"--config", file, "--site", "a.id.apple.com"});
    EXPECT_TRUE(o.err.starts_with("tarvolin: rules of id.apple.com: minlength: 24")) << o.err;
    o = RunSeeded({"--config", file, "--site", "www.apple.com"});
    EXPECT_TRUE(o.err.starts_with("tarvolin: rules of apple.com: ")) << o.err;
    // The rules set minlength and maxlength both to 10, so the password must come out exactly 10
    // long.
    o = RunSeeded({"--config", file, "--site", "example.invalid", "--strict-site"});
    ASSERT_EQ(o.status, kExitOk) << o.err;
    EXPECT_EQ(o.lines.at(0).size(), 10u);
    // Each site is listed as host, tab, rules. The file's sites are listed together with the
    // built-in ones in one sorted list.
    o = RunSeeded({"--config", file, "--list-sites"});
    const auto listed = [&](const std::string& line) {
        return std::find(o.lines.begin(), o.lines.end(), line) != o.lines.end();
    };
    EXPECT_TRUE(listed("ana.co.jp\tminlength: 20; allowed: digit"));
    EXPECT_TRUE(listed("id.apple.com\tminlength: 24; allowed: lower"));
    EXPECT_TRUE(listed("example.invalid\tminlength: 10; maxlength: 10; allowed: upper"));
    EXPECT_TRUE(std::is_sorted(o.lines.begin(), o.lines.end()));
    // Without the file, the built-in rules.
    o = RunSeeded({"--no-config", "--site", "www.ana.co.jp"});
    EXPECT_TRUE(o.err.starts_with("tarvolin: rules of ana.co.jp: minlength: 8;")) << o.err;
}

// A value each option a file may hold takes, so that any two can be layered.
const std::map<std::string, std::string, std::less<>> kSampleValues{
    {"--length", "12"},       {"--min-entropy", "40"},
    {"--case", "upper"},      {"--symbols", "only"},
    {"--count", "2"},         {"--exclude", "x"},
    {"--require", "digit"},   {"--rules", "minlength: 8"},
    {"--site", "ana.co.jp"},  {"--words", "4"},
    {"--wordlist", "ja"},     {"--separator", "-"},
    {"--word-case", "title"}, {"--settings", "file"},
};

TEST(CliConfig, NoEarlierLayerMakesALaterOneConflict)
{
    // One layer for each option a file may hold, each giving that option once with its sample
    // value.
    std::vector<Layer> layers;
    for (const OptionDef& option : OptionTable()) {
        if (option.inFile != InFile::Taken) {
            continue;
        }
        const auto value = kSampleValues.find(option.longName);
        // Options without a value need no sample. Any option that takes a value must have one, or
        // the dereference below would be invalid.
        ASSERT_TRUE(!option.TakesValue() || value != kSampleValues.end())
            << "no sample value for " << option.longName;
        layers.push_back({{{&option, option.TakesValue() ? value->second : "", 0}}, {}});
    }
    // Every ordered pair is tried, including an option layered over itself.
    for (const Layer& earlier : layers) {
        for (const Layer& later : layers) {
            const GivenOption& last = later.given[0];
            SCOPED_TRACE(std::string(earlier.given[0].option->longName) + " then " +
                         std::string(last.option->longName));
            // Layering must drop whatever in the earlier layer conflicts with the later one. The
            // result must hold no conflict and end with the later layer's option.
            const std::vector<GivenOption> given = Layered(std::vector{earlier, later});
            EXPECT_FALSE(FindConflict(OptionsOf(given)).has_value());
            ASSERT_FALSE(given.empty());
            EXPECT_EQ(given.back().option, last.option);
        }
    }
}

#ifdef _WIN32
TEST(CliConfig, TheUsersFileIsInAppData)
{
    // The user's file is tarvolin\config under the given AppData folder. An empty or relative
    // folder gives no place at all.
    EXPECT_EQ(AppDataConfigPlace(L"C:\\Users\\ゆう\\AppData\\Roaming"),
              std::filesystem::path(L"C:\\Users\\ゆう\\AppData\\Roaming\\tarvolin\\config"));
    EXPECT_EQ(AppDataConfigPlace(L""), std::nullopt);
    EXPECT_EQ(AppDataConfigPlace(L"Roaming"), std::nullopt);
}
#else
TEST(CliConfig, TheUsersFileIsWhereTheXdgRuleSays)
{
    // The first argument is the config home and the second the home folder. An absolute config
    // home is used directly; otherwise the place is .config under home.
    EXPECT_EQ(XdgConfigPlace("/x/cfg", "/home/u"), std::filesystem::path("/x/cfg/tarvolin/config"));
    EXPECT_EQ(XdgConfigPlace("", "/home/u"),
              std::filesystem::path("/home/u/.config/tarvolin/config"));
    // A relative XDG_CONFIG_HOME is ignored, as the rule says.
    EXPECT_EQ(XdgConfigPlace("cfg", "/home/u"),
              std::filesystem::path("/home/u/.config/tarvolin/config"));
    // With no usable config home and a home folder that is empty or relative, there is no place
    // for the file.
    EXPECT_EQ(XdgConfigPlace("", ""), std::nullopt);
    EXPECT_EQ(XdgConfigPlace("", "home"), std::nullopt);
}
#endif

}  // namespace
}  // namespace tarvolin::cli
