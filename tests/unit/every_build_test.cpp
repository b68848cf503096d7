// Seeded output and status pinned for requests whose every decision (the
// method, the length or word count chosen, a refusal) the engine makes: the
// Windows builds run this table under Wine, and the x87 twin natively, so
// each build must draw and decide exactly as the native one does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"
#include "tests/unit/cli_run.h"

namespace tarvolin {
namespace {

// One row of the table: the arguments a run gets, the exit status it must end with, its whole
// standard output, and the entropy line it must write to standard error. Rows that pass no
// --entropy, and the three refused rows, expect an empty line there, so an entropy line that shows
// up unasked fails the row as well.
struct Pinned {
    std::string_view name;
    // Every row starts with --seed, so the same arguments must give the same draws. The rest are
    // command-line options exactly as a user would type them.
    std::vector<std::string> args;
    // Zero for each row that writes passwords. Two for the refusals: the run refused for time, the
    // unreachable target, and the target beyond the passphrases.
    int status;
    // Compared byte for byte, one password per line with its newline. Rows with "-n 2" hold two
    // lines. Rows with status 2 expect nothing written at all.
    std::string_view out;
    std::string_view entropyLine;  // the --entropy line, when asked for
};

// The entropy line of what a run wrote to standard error, if any.
std::string EntropyLine(const std::string& err)
{
    // Only the first "entropy:" in the text is considered. If that one is not at the start of a
    // line, a later one is never looked at.
    const auto at = err.find("entropy:");
    // The match must open the text or follow a newline. This keeps a mention of "entropy:" inside
    // some other message from counting as the line.
    if (at == std::string::npos || (at > 0 && err[at - 1] != '\n')) {
        // An empty result stands for "no entropy line". It matches the rows whose entropyLine is
        // empty.
        return {};
    }
    // The line runs up to, but not including, its newline. If no newline follows, find gives npos,
    // and npos - at is larger than what is left, so substr takes the rest of the text. For
    // example, "entropy: 74.00 bits, min-entropy: 74.00 bits\n" at 0 gives the text without its
    // final newline.
    return err.substr(at, err.find('\n', at) - at);
}

// The status, the passwords and the entropy line of each request are pinned together. A build that
// draws differently, or chooses a different length, word count or refusal, breaks at least one of
// the three checks.
TEST(EveryBuild, DrawsAndDecidesAsTheNativeBuild)
{
    // The rows cover several kinds of request. Character requests: exclusions, required counts,
    // folded case, site rules and run limits up to lengths of 400. Targets where the engine picks
    // the length or the word count. Passphrases with word lists, cases and separators. Three
    // refusals.
    const Pinned pinned[] = {
        {"exclusions",
         {"--seed", "7", "-l", "16", "-x", "abcdef", "-n", "2"},
         0,
         "y6IpM29hCpXOEAxr\npK3vp0NuqYG6wQCY\n",
         ""},
        {"required counts",
         {"--seed", "7", "-l", "12", "--require", "digit=3,symbol=2", "-n", "2", "--entropy"},
         0,
         "x7|}04-/ySkv\nB[55*$%urR0H\n",
         "entropy: 74.00 bits, min-entropy: 74.00 bits"},
        {"min-entropy, settings",
         {"--seed", "7", "--min-entropy", "100", "-n", "2", "--entropy"},
         0,
         "otOxGfyBC6rb87RKr\nhVJWnZsSXHiXjsWIC\n",
         "entropy: 100.97 bits, min-entropy: 100.97 bits"},
        {"min-entropy, folded case",
         {"--seed", "7", "--min-entropy", "64.5", "-c", "lower", "-n", "2", "--entropy"},
         0,
         "otoxgfybc6rb87\nrkrhvjwnzssxhi\n",
         "entropy: 71.20 bits, min-entropy: 69.10 bits"},
        {"folded case, exclusions",
         {"--seed", "7", "-l", "10", "-x", "abcdef", "-c", "lower", "-n", "2"},
         0,
         "x9vongv8oh\nvn9tjqztnn\n",
         ""},
        {"policy, no ambiguous",
         {"--seed", "3", "-s", "required", "-B", "-l", "14", "-n", "2", "--entropy"},
         0,
         "tUJ>~rm$j@z{d\"\nA'&pd\"['>ZsGAo\n",
         "entropy: 89.15 bits, min-entropy: 89.15 bits"},
        {"site rules, apple.com",
         {"--seed", "5", "--rules",
          "minlength: 8; maxlength: 63; required: lower; required: upper; required: digit; "
          "allowed: ascii-printable;",
          "-n", "2", "--entropy"},
         0,
         "9?}!<7$;|p@j.h;be&Wl\nWsD9xm~SRr%inH=M)!G~\n",
         "entropy: 130.93 bits, min-entropy: 130.93 bits"},
        {"site rules, americanexpress.com",
         {"--seed", "5", "--rules",
          "minlength: 8; maxlength: 20; max-consecutive: 4; required: lower, upper; required: "
          "digit; allowed: [%&_?#=];",
          "-n", "2", "--entropy"},
         0,
         "TMV?nDZ%#UYkdl01sPBH\nxXMnontOFR=u3NfLOkXp\n",
         "entropy: 121.69 bits, min-entropy: 121.69 bits"},
        {"site rules, bankofamerica.com, min-entropy",
         {"--seed", "5", "--rules",
          "minlength: 8; maxlength: 20; max-consecutive: 3; required: lower; required: upper; "
          "required: digit; allowed: [-@#*()+={}/?~;,._];",
          "--min-entropy", "90", "-n", "2", "--entropy"},
         0,
         "YycRR?3kWsx59h1\n@dZFU,IO1dnbBc2\n",
         "entropy: 94.35 bits, min-entropy: 94.35 bits"},
        {"ten clauses under a run limit",
         {"--seed", "11", "--rules",
          "required: [a]; required: [b]; required: [c]; required: [d]; required: [e]; required: "
          "[f]; required: [g]; required: [h]; required: [i]; required: [j]; allowed: [XYZ]; "
          "max-consecutive: 5; minlength: 40; maxlength: 40",
          "-n", "2", "--entropy"},
         0,
         "idfbZhgghcgYahXhfZaeZfbcXXYdhjaXbjZXgZgh\nXcgadhcXgacYXdfcZcbciecajaehXibZZgejaYce\n",
         "entropy: 147.39 bits, min-entropy: 147.39 bits"},
        {"no repeats, long",
         {"--seed", "11", "--rules",
          "max-consecutive: 1; minlength: 200; maxlength: 200; required: digit; required: upper",
          "-n", "1", "--entropy"},
         0,
         "MC89D8LK4EXWRGZAQ8SQ08310E3HMOJL3WPWTBZMP7IJS7TL6EC728JP85WR572K7NGW1TRP3K323IT4IKTSWF64D"
         "6M019R60MKMKY609QLRATAU5ET7S50WBMNL3PUKDCYVZCVU7RH1435KS043SJRX32BQPD840MBY1JWS0BEW8YR6MU"
         "BU7UIRNWO9J21JXYP9JRX8\n",
         "entropy: 1025.90 bits, min-entropy: 1025.90 bits"},
        {"long, many required",
         {"--seed", "11", "-l", "400", "--require", "digit=20,upper=20", "-n", "1", "--entropy"},
         0,
         "NnP3PJ8KTd3DhA1orpzX115cOBGqLJZ0ne90vu6bkTN67ZRmHmUuMfkNn1ErdZIcdM90lqsW2UFWSXTWhotk1TcYQ"
         "vp9oxGAWqK0SoLADzT7NtNrNUhNF8Hme3y946T3Hjuksb51gg5RZxcPFhOe0XdV9nqOF5UGlSmZOVJxb5N752fpHp"
         "kb4ureEfDxqjTfzHBESG0Yk0d3ssBgJmDJPw0GYIMuC54JbQWxiGOh7DnKzH5PKU5nkik8F4tTbDqaWtCnd2fML1p"
         "HKbDbAEcuzz1VYEMg2bonEBXDzq2uR50GN8YXVjt4ERpw9t64kwgnGdRXhzKQubRnRtvcbtCUBJ1jNluGEWrE0J6C"
         "YCvrbSVIVRnV7AVBENXh2j9qoVUOvu0IohJ2arYsJGNS\n",
         "entropy: 2381.42 bits, min-entropy: 2381.42 bits"},
        {"refused for time",
         {"--seed", "11", "-l", "1024", "--require", "digit=20,upper=20", "-n", "1"},
         2,
         "",
         ""},
        {"min-entropy, rules, run limit",
         {"--seed", "11", "--rules", "max-consecutive: 2; required: digit; allowed: lower",
          "--min-entropy", "1e2", "-n", "2", "--entropy"},
         0,
         "kv1284pmez8ds8038m5h\njv9gdnryvpujwuqrhtb4\n",
         "entropy: 103.38 bits, min-entropy: 103.38 bits"},
        {"passphrase",
         {"--seed", "9", "-w", "5", "-n", "2", "--entropy"},
         0,
         "monoxide-yummy-spotted-refute-unfasten\nscapegoat-unhelpful-marshy-steadily-dweller\n",
         "entropy: 64.62 bits, min-entropy: 64.62 bits"},
        {"passphrase, min-entropy",
         {"--seed", "9", "--wordlist", "eff-long", "--min-entropy", "80", "-n", "2", "--entropy"},
         0,
         "swimwear-barmaid-spoiling-student-cotton-exes-brussels\nshowroom-phoenix-skimmer-affair-"
         "showman-hedging-coherence\n",
         "entropy: 90.47 bits, min-entropy: 90.47 bits"},
        {"passphrase, mixed case and digits",
         {"--seed", "9", "-w", "4", "--separator", "0123456789", "--word-case", "mixed", "-n", "2",
          "--entropy"},
         0,
         "idealism0crimson9galore0magnetize\nCrispy8cucumber2twister3regulate\n",
         "entropy: 65.67 bits, min-entropy: 65.67 bits"},
        {"passphrase under rules",
         {"--seed", "9", "--rules",
          "minlength: 24; required: digit; required: upper; allowed: lower, [-]", "--word-case",
          "title", "--separator", "-0123456789", "-n", "2", "--entropy"},
         0,
         "Trespass6Handmade3Jumble-Sloped2Eggshell\nGeriatric1Lagoon8Energize6Escalator4Upheld\n",
         "entropy: 78.46 bits, min-entropy: 78.46 bits"},
        {"passphrase, the most words and required characters",
         {"--seed", "9", "-w", "64", "--word-case", "mixed", "--separator", "-0!", "--require",
          "upper=20,digit=20,symbol=20", "--entropy"},
         0,
         "Unthawed-Passerby-swooned!luminous!Pod-Expedited-january!immunity-portly0Hubcap-"
         "Filing-deviate!ranging-Scariness0pumice0Pushover-Sulfur!Wisdom!Patience-Unnamabl"
         "e-Knickers!Subtitle-litmus!Deviate!twisted0trousers0Prognosis0Pueblo!Ludicrous0c"
         "hatting0Oppose0deport!Footgear0quarrel0Rally-Blurt0Makeshift0sympathy!myself0swa"
         "mpland-Affiliate-Around!Down-savior!evidence!unblessed0Pronto-moisture-swimsuit0"
         "unspoiled0reverse-Opium-vaseline!aspirate0Passcode0Vividly0Energetic0detonate0ca"
         "ttishly0walnut-Shower-mobilize-spilt-recast\n",
         "entropy: 990.42 bits, min-entropy: 990.42 bits"},
        {"passphrase, ja, min-entropy",
         {"--seed", "9", "--wordlist", "ja", "--min-entropy", "70", "-n", "2", "--entropy"},
         0,
         "nekura-tewake-tengoku-yasai-konomama-tsuzuku-shitsuji\nmushiba-hakken-nemui-sanin-"
         "denryoku-hikui-tansoku\n",
         "entropy: 77.00 bits, min-entropy: 77.00 bits"},
        {"unreachable target",
         {"--seed", "1", "--rules", "maxlength: 10; allowed: digit", "--min-entropy", "40"},
         2,
         "",
         ""},
        {"target beyond the passphrases",
         {"--seed", "1", "--rules", "maxlength: 12", "--min-entropy", "200"},
         2,
         "",
         ""},
    };
    // Each row is a separate run of the command line. Nothing the test keeps carries from one row
    // to the next.
    for (const Pinned& p : pinned) {
        // Names the row in any failure, since the checks below do not repeat the arguments.
        SCOPED_TRACE(std::string(p.name));
        // The lambda makes a new test::UnusedSource each time it is called. Every row's run is
        // given the same factory, and its outcome is collected as status, standard output and
        // standard error.
        const test::Outcome o =
            test::RunCliWith(p.args, [] { return std::make_unique<test::UnusedSource>(); });
        // On a wrong status, the whole of standard error is printed. That shows the message of an
        // unexpected refusal, or the lack of one.
        EXPECT_EQ(o.status, p.status) << o.err;
        // An exact match, trailing newlines included. A refused row fails here if it wrote even a
        // partial password.
        EXPECT_EQ(o.out, p.out);
        // Only the extracted entropy line is compared. Other lines on standard error, such as a
        // refusal's message, do not affect this check.
        EXPECT_EQ(EntropyLine(o.err), p.entropyLine);
    }
}

}  // namespace
}  // namespace tarvolin
