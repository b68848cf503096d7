// Passphrases against brute force on small lists: every string of N words
// that meets the request, enumerated and checked on its own; the engine's
// count against it, and its draws, fed every input, against the uniform law
// over those strings. Then the refusals, with their reasons and witnesses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "generator/engine/fixed_bits.h"
#include "generator/passphrase/passphrase_engine.h"
#include "generator/passphrase/unique_reading.h"
#include "generator/passphrase/word_count_planner.h"
#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"
#include "generator/words/builtin_lists.h"
#include "generator/random/uniform_draws.h"
#include "tests/unit/every_input.h"

namespace tarvolin {
namespace {

struct Case {
    std::vector<std::string> words;
    std::string separators;
    WordCase wordCase;
    std::uint32_t wordCount;
    std::string rules;  // empty: none
    std::string excluded = "";
    ClassRequirements required = {};
};

std::string Cased(const std::string& word, bool upperFirst, bool upperRest)
{
    std::string out = word;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool up = i == 0 ? upperFirst : upperRest;
        if (up && out[i] >= 'a' && out[i] <= 'z') {
            out[i] = static_cast<char>(out[i] - 'a' + 'A');
        } else if (!up && out[i] >= 'A' && out[i] <= 'Z') {
            out[i] = static_cast<char>(out[i] - 'A' + 'a');
        }
    }
    return out;
}

std::vector<std::string> FormsOf(const std::string& word, WordCase c)
{
    switch (c) {
    case WordCase::Lower: return {Cased(word, false, false)};
    case WordCase::Title: return {Cased(word, true, false)};
    case WordCase::Upper: return {Cased(word, true, true)};
    case WordCase::Mixed: return {Cased(word, false, false), Cased(word, true, false)};
    }
    return {};
}

std::optional<PasswordRules> RulesOf(const Case& c)
{
    if (c.rules.empty()) {
        return std::nullopt;
    }
    return std::get<PasswordRules>(ParsePasswordRules(c.rules));
}

// Whether a string meets the case's rules, exclusions and counts, read
// character by character.
bool Meets(const Case& c, const std::string& s)
{
    const auto rules = RulesOf(c);
    for (const char ch : s) {
        if (c.excluded.find(ch) != std::string::npos) {
            return false;
        }
    }
    if (rules) {
        const CharSet allowed = RulesAllowedChars(*rules);
        std::uint32_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (!allowed.Has(s[i])) {
                return false;
            }
            run = i > 0 && s[i] == s[i - 1] ? run + 1 : 1;
            if (rules->maxConsecutive && run > *rules->maxConsecutive) {
                return false;
            }
        }
        if ((rules->minLength && s.size() < *rules->minLength) ||
            (rules->maxLength && s.size() > *rules->maxLength)) {
            return false;
        }
        for (const ClassList& clause : rules->required) {
            if (s.find_first_of(PasswordChars(clause).Chars()) == std::string::npos) {
                return false;
            }
        }
    }
    for (const CharClass k : kAllClasses) {
        const std::uint32_t need = c.required[static_cast<std::size_t>(k)];
        std::uint32_t have = 0;
        for (const char ch : s) {
            have += ClassOf(ch) == k ? 1 : 0;
        }
        if (have < need) {
            return false;
        }
    }
    return true;
}

// Every string of the case, each as often as choices make it.
std::map<std::string, int> Enumerate(const Case& c)
{
    std::vector<std::string> forms;
    for (const std::string& w : c.words) {
        for (const std::string& f : FormsOf(w, c.wordCase)) {
            forms.push_back(f);
        }
    }
    std::vector<std::string> gaps;
    for (const char s : c.separators) {
        gaps.push_back(std::string(1, s));
    }
    if (gaps.empty()) {
        gaps.push_back("");
    }
    std::map<std::string, int> strings;
    std::vector<std::string> partial{""};
    for (std::uint32_t n = 0; n < c.wordCount; ++n) {
        std::vector<std::string> next;
        for (const std::string& p : partial) {
            for (const std::string& g : n == 0 ? std::vector<std::string>{""} : gaps) {
                for (const std::string& f : forms) {
                    next.push_back(p + g + f);
                }
            }
        }
        partial = std::move(next);
    }
    for (const std::string& s : partial) {
        if (Meets(c, s)) {
            ++strings[s];
        }
    }
    return strings;
}

PassphraseRequest RequestOf(const Case& c)
{
    PassphraseRequest r;
    r.words = std::make_shared<const WordList>(c.words);
    r.separators = c.separators;
    r.wordCase = c.wordCase;
    r.wordCount = c.wordCount;
    r.excluded = CharSet(c.excluded);
    r.required = c.required;
    r.rules = RulesOf(c);
    return r;
}

std::string Describe(const Case& c)
{
    std::string text = "words";
    for (const std::string& w : c.words) {
        text += " " + w;
    }
    return text + ", separators '" + c.separators + "', case " +
           std::to_string(static_cast<int>(c.wordCase)) + ", " + std::to_string(c.wordCount) +
           " words, rules '" + c.rules + "', excluded '" + c.excluded + "'";
}

const std::vector<std::string> kFour = {"ab", "cde", "f", "ghij"};

// Lists of different lengths; runs that cross a gap; counts the separators
// and the case must give; lengths that cut; a form two words share once
// title-cased; a word whose first character is no letter.
const Case kAccepted[] = {
    {kFour, "-", WordCase::Lower, 2, ""},
    {kFour, "-0", WordCase::Mixed, 2, ""},
    {kFour, "-0", WordCase::Upper, 3, "", "e"},
    {kFour, "-0", WordCase::Mixed, 2, "maxlength: 7; required: digit; allowed: lower, upper, [-]"},
    {kFour, "-01", WordCase::Lower, 3, "", "", {0, 0, 2, 0}},
    {kFour, "-", WordCase::Lower, 2, "minlength: 8; allowed: lower, [-]"},
    {kFour, "-", WordCase::Mixed, 3,
     "minlength: 6; maxlength: 9; required: upper; allowed: lower, [-]"},
    {{"ab", "Ab", "cd", "e"}, "-", WordCase::Title, 2, ""},
    {{"ab", "Ab", "cd"}, "", WordCase::Mixed, 2, ""},
    {{"1ab", "cd", "x"}, "-.", WordCase::Mixed, 2, ""},
    {{"aab", "bba", "cab", "b"}, "", WordCase::Lower, 2, "max-consecutive: 2"},
    {{"aa", "ab", "ba", "b-"}, "-a", WordCase::Lower, 2, "max-consecutive: 2"},
    {{"xy", "yy", "x", "zzy"}, "y-", WordCase::Lower, 3, "max-consecutive: 3"},
    {{"xxa", "b", "xb", "a"}, "x-", WordCase::Lower, 2, "max-consecutive: 2"},
    {{"drop-down", "drop", "t-shirt", "up", "yo-yo"}, "-", WordCase::Mixed, 2, ""},
    // Runs across a gap that only some characters can pass the limit with:
    // b ends and begins words with two, a with one; a word of b alone; a
    // limit that no run across a gap reaches; a separator that a word ends with.
    {{"abb", "bba", "cab"}, "", WordCase::Lower, 3, "max-consecutive: 3"},
    {{"b", "ab", "ca"}, "", WordCase::Lower, 3, "max-consecutive: 2"},
    {{"ab", "ba", "abb"}, "", WordCase::Lower, 3, "max-consecutive: 4"},
    {{"ab", "baa", "b"}, "a-", WordCase::Lower, 3, "max-consecutive: 3"},
    {kFour, "-", WordCase::Lower, 1, "required: [j]; allowed: lower"},
    // Several one-character requirements at once, counted by inclusion and
    // exclusion: with a length range, with a clause only a separator meets,
    // with --require beside the rules, and with runs that cross a gap.
    {kFour, "-0", WordCase::Mixed, 3,
     "minlength: 9; maxlength: 12; required: digit; required: upper; required: [-]; allowed: "
     "lower"},
    {kFour, "-01", WordCase::Lower, 3, "required: [-]; allowed: lower, digit", "", {0, 0, 1, 0}},
    {{"aab", "bba", "cab", "b"},
     "-a",
     WordCase::Mixed,
     3,
     "required: upper; required: [-]; required: [b]; max-consecutive: 2; allowed: lower"},
};

// The engine's count and its draws against the brute force; how many
// requirements it left to a check of each draw.
std::uint32_t ExpectCountsAndDrawsAlike(const Case& c, Cost budget = CostModel::kBudget)
{
    SCOPED_TRACE(Describe(c));
    const std::map<std::string, int> strings = Enumerate(c);
    EXPECT_FALSE(strings.empty());
    const auto prepared = PreparePassphrase(RequestOf(c), budget);
    if (!std::holds_alternative<PreparedPassphrase>(prepared)) {
        ADD_FAILURE() << std::get<PassphraseProblem>(prepared).kind;
        return 0;
    }
    const PreparedPassphrase& p = std::get<PreparedPassphrase>(prepared);
    EXPECT_EQ(p.wordCount, c.wordCount);
    EXPECT_DOUBLE_EQ(p.bits, std::log2(static_cast<double>(strings.size())));

    PassphraseEngine engine(p);
    std::map<std::string, std::uint64_t> count;
    std::uint64_t finished = 0;
    std::string phrase;
    test::ForEveryInput(2, [&](auto& nextByte) {
        UniformDraws<16, 8> draws;
        phrase = "stale";
        if (!engine.Sample<8>(phrase, draws, nextByte)) {
            EXPECT_EQ(phrase, "");
            return;
        }
        ++count[phrase];
        ++finished;
    });
    EXPECT_GT(finished, 0u);
    EXPECT_EQ(count.size(), strings.size());
    for (const auto& [s, n] : count) {
        EXPECT_EQ(strings.count(s), 1u) << "not accepted: " << s;
        EXPECT_EQ(n * strings.size(), finished) << s;
    }
    return p.tables->checkedAfter;
}

TEST(Passphrase, CountsAndDrawsEveryStringAlike)
{
    for (const Case& c : kAccepted) {
        ExpectCountsAndDrawsAlike(c);
    }
}

// Counts that only the words meet beside counts that only the separators
// meet: the two sequences are counted and drawn apart.
TEST(Passphrase, DrawsWordsAndSeparatorsApartWhereNothingTiesThem)
{
    const Case cases[] = {
        {kFour, "-01", WordCase::Mixed, 3, "", "", {2, 0, 2, 0}},
        {{"ab", "cd", "e"}, "-0", WordCase::Title, 3, "", "", {3, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        ExpectCountsAndDrawsAlike(c);
        const auto p = std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c)));
        EXPECT_TRUE(p.tables->separatorCounts.has_value()) << Describe(c);
    }
}

// Twenty draws from a fixed stream of bytes, each holding the counts.
void ExpectDrawsMeet(const PreparedPassphrase& p, const ClassRequirements& required)
{
    PassphraseEngine engine(p);
    std::uint32_t state = 1;
    const auto nextByte = [&]() -> std::optional<std::uint8_t> {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::uint8_t>(state >> 24);
    };
    UniformDraws<64, 32> draws;
    std::string phrase;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(engine.Sample<31>(phrase, draws, nextByte));
        std::array<std::uint32_t, kCharClassCount> have{};
        for (const char ch : phrase) {
            ++have[static_cast<std::size_t>(ClassOf(ch))];
        }
        for (const CharClass k : kAllClasses) {
            const auto at = static_cast<std::size_t>(k);
            EXPECT_GE(have[at], required[at]) << phrase;
        }
    }
}

// Counts that words and separators both meet, where one table of both
// would pass the budget (none here): the words' sequence counted first,
// going on into the separators' from what the words leave. Beside them a
// count only the words meet, one only the separators meet, one word, and a
// length range, which the words' table alone tracks.
TEST(Passphrase, CountsWordsThenSeparatorsWhereBothMeetACount)
{
    const Case cases[] = {
        {{"a-b", "cd", "e"}, "-0", WordCase::Mixed, 3, "", "", {2, 0, 1, 2}},
        {{"a-b", "c-d-e", "f"}, "-0", WordCase::Lower, 2, "", "", {0, 0, 0, 3}},
        {{"a-b-c", "d", "e-f"}, "-0", WordCase::Lower, 1, "", "", {0, 0, 0, 2}},
        {{"a-b", "cd", "e"},
         "-0",
         WordCase::Mixed,
         3,
         "minlength: 7; maxlength: 9",
         "",
         {1, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        // A budget just below the table of both, which is drawn within it.
        const auto joint = std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c)));
        ASSERT_TRUE(joint.tables->separatorsStart.empty());
        const Cost below = CostModel::kPhraseTableOperation.Times(joint.tableOperations - 1);
        ExpectCountsAndDrawsAlike(c, below);
        const auto p = std::get<PreparedPassphrase>(PreparePassphrase(RequestOf(c), below));
        EXPECT_EQ(p.tables->separatorsStart.empty(), c.wordCount == 1);
        EXPECT_EQ(joint.bits, p.bits);
    }
}

// The largest such request: 64 words of the default list in two cases, with
// 20 upper-case letters, digits and symbols. Its count against one made
// here another way: the words' counts of (upper, symbol) and the separators'
// of (digit, symbol), each capped at 20, summed forward and paired.
TEST(Passphrase, DrawsTheMostWordsWithTheMostRequiredCharacters)
{
    PassphraseRequest r;
    r.words = BuiltinWordList("eff-long");
    r.separators = "-0!";
    r.wordCase = WordCase::Mixed;
    r.wordCount = kMaxPassphraseWords;
    r.required = {20, 0, 20, 20};
    const auto prepared = PreparePassphrase(r);
    ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(prepared));
    const PreparedPassphrase& p = std::get<PreparedPassphrase>(prepared);

    static constexpr std::size_t kCap = 20;
    constexpr std::size_t kLimbs = 40;
    using Table = std::vector<std::vector<std::uint32_t>>;  // (a, b) at a * 21 + b
    const auto capped = [](std::size_t n) { return std::min<std::size_t>(n, kCap); };
    // `steps` steps from (0, 0), each adding (a, b) in `moves[{a, b}]` ways.
    const auto sum = [&](const std::map<std::pair<std::size_t, std::size_t>, std::uint32_t>& moves,
                         std::uint32_t steps) {
        Table t((kCap + 1) * (kCap + 1), std::vector<std::uint32_t>(kLimbs, 0));
        t[0][0] = 1;
        for (std::uint32_t i = 0; i < steps; ++i) {
            Table next(t.size(), std::vector<std::uint32_t>(kLimbs, 0));
            for (std::size_t at = 0; at < t.size(); ++at) {
                for (const auto& [step, ways] : moves) {
                    const std::size_t a = capped(at / (kCap + 1) + step.first);
                    const std::size_t b = capped(at % (kCap + 1) + step.second);
                    AddMultiple(next[a * (kCap + 1) + b], t[at], ways);
                }
            }
            t = std::move(next);
        }
        return t;
    };
    std::set<std::string> forms;
    for (const std::string& w : *r.words) {
        for (const std::string& f : FormsOf(w, WordCase::Mixed)) {
            forms.insert(f);
        }
    }
    std::map<std::pair<std::size_t, std::size_t>, std::uint32_t> byWord;
    for (const std::string& f : forms) {
        const auto of = [&](CharClass k) {
            return capped(static_cast<std::size_t>(
                std::count_if(f.begin(), f.end(), [k](char ch) { return ClassOf(ch) == k; })));
        };
        ++byWord[{of(CharClass::Upper), of(CharClass::Symbol)}];
    }
    const Table words = sum(byWord, kMaxPassphraseWords);
    const Table gaps = sum({{{1, 0}, 1}, {{0, 1}, 2}}, kMaxPassphraseWords - 1);
    std::vector<std::uint32_t> total(2 * kLimbs + 1, 0);
    for (std::size_t wordSymbols = 0; wordSymbols <= kCap; ++wordSymbols) {
        for (std::size_t gapSymbols = 0; gapSymbols <= kCap; ++gapSymbols) {
            if (wordSymbols + gapSymbols >= kCap) {
                const auto both = Product(words[kCap * (kCap + 1) + wordSymbols],
                                          gaps[kCap * (kCap + 1) + gapSymbols]);
                AddMultiple(total, both, 1);
            }
        }
    }
    EXPECT_EQ(Compare(p.tables->counts->Total(), total), 0);
    EXPECT_EQ(p.bits, Log2Down(total).ToDouble());
    EXPECT_NEAR(p.bits, 990.42, 0.005);

    ExpectDrawsMeet(p, r.required);
}

// Four counts of 15 make 16^4 combinations, past what one table tracks, but
// the words meet three of them and the separators two: counted in turn.
TEST(Passphrase, CountsInTurnWhatOneTableCouldNotTrack)
{
    PassphraseRequest r;
    r.words = BuiltinWordList("eff-long");
    r.separators = "-0!";
    r.wordCase = WordCase::Mixed;
    r.wordCount = 32;
    r.required = {15, 15, 15, 15};
    const auto prepared = PreparePassphrase(r);
    ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(prepared));
    const PreparedPassphrase& p = std::get<PreparedPassphrase>(prepared);
    EXPECT_FALSE(p.tables->separatorsStart.empty());
    ExpectDrawsMeet(p, r.required);
}

// A run limit that no run across a gap can pass changes nothing, and a
// tighter one is drawn wherever a looser one is: joined words of the default
// list, at the most words a passphrase may have.
TEST(Passphrase, ARunLimitIsDrawnWhereALooserOneIs)
{
    PassphraseRequest r;
    r.words = BuiltinWordList("eff-long");
    r.separators = "";
    r.wordCount = 18;
    const double free = std::get<PreparedPassphrase>(PreparePassphrase(r)).bits;
    for (const char* rules : {"max-consecutive: 9", "max-consecutive: 5"}) {
        r.rules = std::get<PasswordRules>(ParsePasswordRules(rules));
        const auto p = PreparePassphrase(r);
        ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(p)) << rules;
        EXPECT_EQ(std::get<PreparedPassphrase>(p).bits, free) << rules;
    }
    r.wordCount = kMaxPassphraseWords;
    double looser = HUGE_VAL;
    for (const char* rules :
         {"max-consecutive: 9", "max-consecutive: 3", "max-consecutive: 2", "max-consecutive: 1"}) {
        r.rules = std::get<PasswordRules>(ParsePasswordRules(rules));
        const auto p = PreparePassphrase(r);
        ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(p)) << rules;
        const double bits = std::get<PreparedPassphrase>(p).bits;
        EXPECT_LE(bits, looser) << rules;
        looser = bits;
    }
}

// A requirement that nearly every draw meets is left out of the tables and
// checked after the draw, drawn again if it fails: still every string alike.
// Eleven separators of which ten are digits, with and without a length
// range, beside a requirement that stays tracked.
const Case kChecked[] = {
    {kFour, "-0123456789", WordCase::Lower, 3, "required: digit; allowed: lower, [-]"},
    {kFour, "-0123456789", WordCase::Lower, 3,
     "minlength: 7; maxlength: 10; required: digit; allowed: lower, [-]"},
    {{"ab", "cd"},
     "-0123456789",
     WordCase::Mixed,
     3,
     "required: digit; required: upper; allowed: lower, [-]"},
};

TEST(Passphrase, DrawsAgainWhatTheTablesLeaveToTheCheck)
{
    for (const Case& c : kChecked) {
        EXPECT_NE(ExpectCountsAndDrawsAlike(c), 0u) << Describe(c);
    }
}

// The requirements left to the check: those whose misses cost the draws at
// most 1% more randomness than the entropy, decided in integers. Of 2^40
// sequences, requirement 0 misses a share `miss0` and requirement 1 one of a
// tenth, independently; missing 0.1% or 0.9% costs about as much, 1.1% or
// 2% more.
TEST(Passphrase, LeavesToTheCheckWhatCostsAtMostOnePercentMore)
{
    constexpr std::uint64_t kAll = std::uint64_t{1} << 40;
    const auto count = [](std::uint64_t n) {
        return BigCount{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
    };
    const struct {
        std::uint64_t missedBy0;  // in 100000ths
        std::uint32_t tracked;
    } cases[] = {{100, 0b10}, {900, 0b10}, {1100, 0b11}, {2000, 0b11}};
    for (const auto& c : cases) {
        const std::uint64_t a0 = kAll / 100000 * c.missedBy0;
        const std::uint64_t a1 = kAll / 10;
        const std::vector<BigCount> avoiding = {count(kAll), count(a0), count(a1), count(a0 / 10)};
        EXPECT_EQ(ChooseTracked(avoiding), c.tracked) << c.missedBy0;
    }
}

// Whether two distinct sequences of the case's words give one string that
// meets its length range, by enumeration.
bool ReadsTwoWays(const Case& c)
{
    for (const auto& [s, n] : Enumerate(c)) {
        if (n > 1) {
            return true;
        }
    }
    return false;
}

// A witness's readings, checked on their own: each of the request's word
// count, of the case's words and separators in turn, spelling the text, and
// the two different.
void ExpectWitness(const Case& c, const PassphraseProblem& p)
{
    ASSERT_EQ(p.kind, PassphraseProblem::Ambiguous);
    EXPECT_NE(p.readings[0], p.readings[1]);
    const auto rules = RulesOf(c);
    if (rules && rules->maxLength) {
        EXPECT_LE(p.text.size(), *rules->maxLength) << p.text;
    }
    if (rules && rules->minLength) {
        EXPECT_GE(p.text.size(), *rules->minLength) << p.text;
    }
    for (const std::string& reading : p.readings) {
        std::vector<std::string> parts;
        for (std::size_t from = 0;;) {
            const std::size_t plus = reading.find('+', from);
            parts.push_back(reading.substr(from, plus - from));
            if (plus == std::string::npos) {
                break;
            }
            from = plus + 1;
        }
        // Joined readings leave the empty separators out.
        const std::size_t step = c.separators.empty() ? 1 : 2;
        EXPECT_EQ((parts.size() + step - 1) / step, c.wordCount) << reading;
        std::string spelled;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const bool word = i % step == 0;
            const auto& pool = c.words;
            EXPECT_TRUE(word ? std::find(pool.begin(), pool.end(), parts[i]) != pool.end()
                             : parts[i].size() == 1 &&
                                   c.separators.find(parts[i]) != std::string::npos)
                << reading;
            spelled += parts[i];
        }
        EXPECT_EQ(spelled, p.text);
    }
}

// A string with two readings of the request's word count, from the search,
// against the brute force; a list that reads two ways only with another
// word count, or only beyond the length range, is drawn.
TEST(Passphrase, RefusesWhatReadsTwoWaysWithAWitness)
{
    struct Ambiguous {
        Case c;
        std::string text;
        std::set<std::string> readings;
    };
    const std::vector<std::string> fine = {"fine", "related", "finer", "elated"};
    const Ambiguous cases[] = {
        {{fine, "", WordCase::Lower, 2, ""}, "finerelated", {"fine+related", "finer+elated"}},
        {{fine, "", WordCase::Lower, 2, "maxlength: 11"},
         "finerelated",
         {"fine+related", "finer+elated"}},
        // Padded to the word count by a word that both readings share.
        {{fine, "", WordCase::Lower, 3, ""},
         "finefinerelated",
         {"fine+fine+related", "fine+finer+elated"}},
        // Two words against one never counts; three against three does.
        {{{"art", "work", "artwork"}, "", WordCase::Lower, 3, ""},
         "artworkartwork",
         {"art+work+artwork", "artwork+art+work"}},
        {{{"ab", "c-d", "ab-c", "d"}, "-", WordCase::Lower, 2, ""},
         "ab-c-d",
         {"ab+-+c-d", "ab-c+-+d"}},
    };
    for (const Ambiguous& a : cases) {
        SCOPED_TRACE(Describe(a.c));
        EXPECT_TRUE(ReadsTwoWays(a.c));
        const auto prepared = PreparePassphrase(RequestOf(a.c));
        ASSERT_TRUE(std::holds_alternative<PassphraseProblem>(prepared));
        const PassphraseProblem& p = std::get<PassphraseProblem>(prepared);
        ExpectWitness(a.c, p);
        EXPECT_EQ(p.text, a.text);
        EXPECT_EQ((std::set<std::string>{p.readings[0], p.readings[1]}), a.readings);
    }
    const Case drawn[] = {
        {fine, "", WordCase::Lower, 1, ""},
        {fine, "", WordCase::Lower, 2, "maxlength: 10"},
        {fine, "", WordCase::Lower, 3, "minlength: 20"},
        {{"art", "work", "artwork"}, "", WordCase::Lower, 2, ""},
    };
    for (const Case& c : drawn) {
        EXPECT_FALSE(ReadsTwoWays(c)) << Describe(c);
        ExpectCountsAndDrawsAlike(c);
    }
}

// Every list of three words over {a, b} of up to three letters, joined or
// with separators that the words hold, at two and three words, with and
// without a maximum length: refused exactly where the brute force finds a
// string of that many words, within that length, that reads two ways.
TEST(Passphrase, ProvesOneReadingExactlyForTheWordCountAndLength)
{
    const std::vector<std::string> pool = {"a",   "b",   "aa",  "ab",  "ba",  "bb",  "aab",
                                           "aba", "abb", "baa", "bab", "bba", "bbb", "aaa"};
    int refused = 0;
    int drawn = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        for (std::size_t j = i + 1; j < pool.size(); ++j) {
            for (std::size_t k = j + 1; k < pool.size(); ++k) {
                for (const char* separators : {"", "a", "a-"}) {
                    for (const std::uint32_t n : {2u, 3u}) {
                        for (const char* rules : {"", "maxlength: 5"}) {
                            const Case c{
                                {pool[i], pool[j], pool[k]}, separators, WordCase::Lower, n, rules};
                            if (Enumerate(c).empty()) {
                                continue;  // refused for its length
                            }
                            SCOPED_TRACE(Describe(c));
                            const auto prepared = PreparePassphrase(RequestOf(c));
                            const bool two = ReadsTwoWays(c);
                            if (two) {
                                ASSERT_TRUE(std::holds_alternative<PassphraseProblem>(prepared));
                                ExpectWitness(c, std::get<PassphraseProblem>(prepared));
                                ++refused;
                            } else if (const auto* p = std::get_if<PassphraseProblem>(&prepared)) {
                                ADD_FAILURE() << "refused, kind " << p->kind << ": " << p->text;
                            } else {
                                ++drawn;
                            }
                        }
                    }
                }
            }
        }
    }
    // Both outcomes occur, or the table proves nothing.
    EXPECT_GT(refused, 0);
    EXPECT_GT(drawn, 0);
}

}  // namespace
}  // namespace tarvolin

namespace tarvolin {
namespace {

PassphraseProblem RefusalOf(const PassphraseRequest& r)
{
    const auto prepared = PreparePassphrase(r);
    EXPECT_TRUE(std::holds_alternative<PassphraseProblem>(prepared));
    return std::holds_alternative<PassphraseProblem>(prepared)
               ? std::get<PassphraseProblem>(prepared)
               : PassphraseProblem{};
}

TEST(Passphrase, RefusesWhatNoPassphraseMeetsAndSaysWhy)
{
    using P = PassphraseProblem;
    struct Refused {
        Case c;
        P::Kind kind;
        std::uint32_t length = 0;  // TooLong, TooShort: the length at that count
        std::size_t clause = 0;
    };
    const Refused cases[] = {
        {{kFour, "-", WordCase::Lower, 2, "", "abcdefghij"}, P::NoWordLeft},
        {{kFour, "-", WordCase::Lower, 2, "allowed: upper, [-]"}, P::NoWordLeft},
        {{kFour, "-.", WordCase::Lower, 2, "", "-."}, P::NoSeparatorLeft},
        {{kFour, "-", WordCase::Lower, 3, "maxlength: 4; allowed: lower, [-]"}, P::TooLong, 5},
        {{kFour, "-", WordCase::Lower, 2, "minlength: 10; allowed: lower, [-]"}, P::TooShort, 9},
        {{kFour, "-", WordCase::Lower, 2, "required: digit; allowed: lower, [-]"},
         P::ClauseUnmet,
         0,
         1},
        {{kFour, "-", WordCase::Lower, 2, "", "", {1, 0, 0, 0}}, P::ClassUnmet},
        {{kFour, "-0", WordCase::Lower, 2, "", "", {0, 0, 2, 0}}, P::NoPassphrase},
        {{kFour, "-", WordCase::Lower, 2, "minlength: 9; maxlength: 8"}, P::MinAboveMax, 9},
        {{kFour, "\xFF", WordCase::Lower, 2, ""}, P::BadSeparators},
    };
    for (const Refused& r : cases) {
        SCOPED_TRACE(Describe(r.c));
        const P p = RefusalOf(RequestOf(r.c));
        EXPECT_EQ(p.kind, r.kind);
        EXPECT_EQ(p.length, r.length);
        EXPECT_EQ(p.clause, r.clause);
    }
}

// Without a word count: the fewest words whose exact count reaches the
// target, within what the rules allow, or the most that any count reaches.
TEST(Passphrase, ChoosesTheFewestWordsThatReachTheTarget)
{
    PassphraseRequest r;
    r.words = std::make_shared<const WordList>(kFour);  // 2 bits a word, the separator adds none
    r.targetBits = FixedBits{10, 0};
    auto prepared = std::get<PreparedPassphrase>(PreparePassphrase(r));
    EXPECT_EQ(prepared.wordCount, 5u);
    EXPECT_DOUBLE_EQ(prepared.bits, 10);
    r.targetBits = FixedBits{10, 0} + FixedBits::Step();
    EXPECT_EQ(std::get<PreparedPassphrase>(PreparePassphrase(r)).wordCount, 6u);

    // "ab-cde-f" and its like: at most 8 characters leave few words.
    r.rules = std::get<PasswordRules>(ParsePasswordRules("maxlength: 8; allowed: lower, [-]"));
    Case c{kFour, "-", WordCase::Lower, 1, "maxlength: 8; allowed: lower, [-]"};
    double best = 0;
    std::uint32_t bestWords = 0;
    for (std::uint32_t n = 1; n <= 4; ++n) {
        c.wordCount = n;
        const double bits = std::log2(static_cast<double>(Enumerate(c).size()));
        if (bits > best) {
            best = bits;
            bestWords = n;
        }
    }
    const PassphraseProblem p = RefusalOf(r);
    EXPECT_EQ(p.kind, PassphraseProblem::BitsUnreachable);
    EXPECT_EQ(p.words, bestWords);
    EXPECT_DOUBLE_EQ(p.bits, best);

    // A billionth of a bit either side of the most: the platform's log2 is
    // within 10^-15 bit of it, far inside.
    r.targetBits = FixedBits::FromDouble(best - 1e-9);
    const auto reached = PreparePassphrase(r);
    ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(reached));
    EXPECT_EQ(std::get<PreparedPassphrase>(reached).wordCount, bestWords);
    r.targetBits = FixedBits::FromDouble(best + 1e-9);
    EXPECT_EQ(RefusalOf(r).kind, PassphraseProblem::BitsUnreachable);
}

}  // namespace
}  // namespace tarvolin

namespace tarvolin {
namespace {

// The separator sets the man page calls safe for every built-in list.
const char* const kSafeSeparators[] = {"-", "-0123456789", "-._~0123456789", " "};

TEST(Passphrase, BuiltInListsReadOneWayUnderTheSafeSeparatorsAndCases)
{
    for (const std::string_view name : BuiltinWordListNames()) {
        for (const char* separators : kSafeSeparators) {
            for (const WordCase c :
                 {WordCase::Lower, WordCase::Title, WordCase::Upper, WordCase::Mixed}) {
                SCOPED_TRACE(std::string(name) + " '" + separators + "' case " +
                             std::to_string(static_cast<int>(c)));
                PassphraseRequest r;
                r.words = BuiltinWordList(name);
                r.separators = separators;
                r.wordCase = c;
                const auto prepared = PreparePassphrase(r);
                ASSERT_TRUE(std::holds_alternative<PreparedPassphrase>(prepared))
                    << std::get<PassphraseProblem>(prepared).text;
                // With nothing to filter, a word with a letter first adds a
                // bit under mixed and nothing else.
                const auto& p = std::get<PreparedPassphrase>(prepared);
                const double perWord =
                    std::log2(static_cast<double>(r.words->size())) + (c == WordCase::Mixed);
                const double perGap =
                    std::log2(static_cast<double>(std::string(separators).size()));
                EXPECT_NEAR(p.bits, p.wordCount * perWord + (p.wordCount - 1) * perGap, 1e-9);
                EXPECT_GE(p.bits, kDefaultPassphraseBits.ToDouble());
                EXPECT_LT(p.bits - perWord - (p.wordCount > 1 ? perGap : 0),
                          kDefaultPassphraseBits.ToDouble());
            }
        }
    }
}

}  // namespace
}  // namespace tarvolin
