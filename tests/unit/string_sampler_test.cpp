// The engine that draws every password: its counts, statistics and each of
// its methods against the enumerated law of small requests, fed every
// possible input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "generator/engine/count_table.h"
#include "generator/engine/string_sampler.h"
#include "generator/engine/string_statistics.h"
#include "generator/random/uniform_draws.h"
#include "tests/unit/every_input.h"
#include "tests/unit/string_reference.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

Requirement Needs(const std::string& chars, std::uint32_t count = 1)
{
    return {CharSet(chars), count};
}

// Small requests: overlapping custom classes, counts, run limits, a first
// table of its own and weighted entries (a character listed twice).
const StringRequest kSmall[] = {
    {3, "ab0", "ab0", {Needs("a"), Needs("0")}, 0},
    {4, "abc", "abc", {}, 1},
    {4, "ab", "ab", {Needs("a", 2)}, 2},
    {4, "aab", "aab0", {Needs("b0"), Needs("0", 1)}, 2},
    {3, "xy", "xyz!", {Needs("z!"), Needs("!y")}, 0},
    {5, "ab", "abc", {Needs("c", 2), Needs("ab", 2)}, 1},
    {2, "a", "ab", {Needs("b")}, 1},
    {1, "abc", "", {Needs("c")}, 0},
    {4, "pq", "pq", {Needs("p"), Needs("q")}, 3},
};

std::string Describe(const StringRequest& r)
{
    std::string text = "length " + std::to_string(r.length) + ", first '" + r.first + "', later '" +
                       r.later + "', max run " + std::to_string(r.maxConsecutive);
    for (const Requirement& q : r.requirements) {
        text += ", " + std::to_string(q.count) + " of '" + q.chars.Chars() + "'";
    }
    return text;
}

std::uint64_t ToU64(ConstLimbs limbs)
{
    std::uint64_t value = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) {
        if (i >= 2) {
            EXPECT_EQ(limbs[i], 0u);
            continue;
        }
        value = value << 32 | limbs[i];
    }
    return value;
}

TEST(StringEngine, CountsAndStatisticsEqualTheEnumeration)
{
    for (const StringRequest& r : kSmall) {
        SCOPED_TRACE(Describe(r));
        const test::StringLaw law = test::EnumerateRequest(r);
        const StringModel model(r);
        EXPECT_EQ(ToU64(CountTable(model).Total()), law.total);
        const StringStatistics stats = Analyze(model);
        ASSERT_TRUE(stats.satisfiable);
        EXPECT_NEAR(stats.log2Conforming, law.Log2Conforming(), 1e-12);
        EXPECT_NEAR(stats.shannonBits, law.Shannon(), 1e-12);
        EXPECT_NEAR(stats.minEntropyBits, law.MinEntropy(), 1e-12);
    }
}

// Requests so tight that the closed form's terms cancel beyond long double,
// counted by hand: eight required characters among 40 in 8 positions are
// their 8! orders; in 9, a ninth of the 32 others in any place, 9 x 32 x 8!,
// or one of the eight twice, 8 x 9!/2.
// The model finds the states a password reaches without following every
// transition; a plain breadth-first walk over them all must agree, for
// cells of one character (whose repeat is the only way on) and of several.
TEST(StringModel, ReachesTheStatesOfAPlainWalk)
{
    std::vector<StringRequest> requests(std::begin(kSmall), std::end(kSmall));
    for (const std::string later : {"a", "ab", "abc", "aab0", "ab01"}) {
        for (std::uint32_t limit = 0; limit <= 3; ++limit) {
            requests.push_back({5, "ab", later, {Needs("a", 2)}, limit});
            requests.push_back({6, later, later, {Needs("b"), Needs("0b")}, limit});
            requests.push_back({4, "0", later, {Needs("0"), Needs("1")}, limit});
        }
    }
    for (const StringRequest& r : requests) {
        if (!StringModel::Fits(r) || StringModel::NeverMet(r)) {
            continue;
        }
        SCOPED_TRACE(Describe(r));
        const StringModel model(r);
        std::vector<std::uint32_t> fewest(model.StateCount(), StringModel::kNever);
        std::vector<std::size_t> frontier;
        model.ForEachStart([&](const Transition& t) {
            if (fewest[t.to] == StringModel::kNever) {
                fewest[t.to] = 1;
                frontier.push_back(t.to);
            }
        });
        for (std::size_t at = 0; at < frontier.size(); ++at) {
            model.ForEachTransition(frontier[at], [&](const Transition& t) {
                if (fewest[t.to] == StringModel::kNever) {
                    fewest[t.to] = fewest[frontier[at]] + 1;
                    frontier.push_back(t.to);
                }
            });
        }
        for (std::size_t s = 0; s < model.StateCount(); ++s) {
            std::size_t from = 0;
            if (fewest[s] != StringModel::kNever) {
                model.ForEachTransition(s, [&from](const Transition&) { ++from; });
            }
            EXPECT_EQ(model.FewestToReach(s), fewest[s]) << "state " << s;
            EXPECT_EQ(model.TransitionCountFrom(s), from) << "state " << s;
        }
    }
}

TEST(StringEngine, TightRequestsAreCountedExactly)
{
    const std::string specials = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    std::vector<Requirement> eight;
    for (const char c : std::string("abcdefgh")) {
        eight.push_back(Needs(std::string(1, c)));
    }
    const std::string chars = "abcdefgh" + specials;
    const struct {
        std::uint32_t length;
        std::uint32_t maxConsecutive;
        double count;
    } cases[] = {{8, 4, 40320.0}, {8, 0, 40320.0}, {9, 4, 9 * 32 * 40320.0 + 8 * 181440.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const StringStatistics stats =
            Analyze(StringModel({c.length, chars, chars, eight, c.maxConsecutive}));
        ASSERT_TRUE(stats.satisfiable);
        EXPECT_NEAR(stats.shannonBits, std::log2(c.count), 1e-9);
        EXPECT_NEAR(stats.log2Conforming, std::log2(c.count) - c.length * std::log2(40.0), 1e-9);
    }
}

TEST(StringEngine, RequestsWithNoPasswordAreUnsatisfiable)
{
    const StringRequest none[] = {
        {2, "a", "a", {}, 1},
        {3, "ab", "ab", {Needs("a"), Needs("b"), Needs("c")}, 0},
        {2, "abc", "abc", {Needs("a"), Needs("b"), Needs("c")}, 0},
        {3, "a", "ab", {Needs("b", 3)}, 0},
    };
    for (const StringRequest& r : none) {
        SCOPED_TRACE(Describe(r));
        ASSERT_EQ(test::EnumerateRequest(r).total, 0u);
        EXPECT_FALSE(Analyze(StringModel(r)).satisfiable);
    }
}

// The bound that refuses before any model is built: it refuses only
// requests the enumeration finds empty, and the clear conflicts of large
// requests whatever their size.
TEST(StringEngine, AConflictIsNamedBeforeTheLimits)
{
    const StringRequest small[] = {
        {2, "abc", "abc", {Needs("a"), Needs("b"), Needs("c")}, 0},
        {3, "abc", "abc", {Needs("a"), Needs("b"), Needs("c")}, 0},
        {3, "a", "b", {Needs("a", 2)}, 0},   // a only first
        {3, "b", "ab", {Needs("a", 3)}, 0},  // a only later
        {3, "ab", "ab", {Needs("ab", 2), Needs("b", 2), Needs("a", 1)}, 0},
        {3, "abc", "abc", {Needs("ab", 2), Needs("bc", 2)}, 0},  // b serves both
        {2, "ab", "ab", {Needs("ab", 2), Needs("bc", 2)}, 0},    // "bb"
        {2, "abc", "abc", {Needs("ab", 2), Needs("c")}, 0},
        {4, "ab", "ab", {Needs("a", 2), Needs("b", 2)}, 1},
        {1, "ab", "", {Needs("x")}, 0},
    };
    for (const StringRequest& r : small) {
        SCOPED_TRACE(Describe(r));
        if (StringModel::NeverMet(r)) {
            EXPECT_EQ(test::EnumerateRequest(r).total, 0u) << "refused, yet a password exists";
            EXPECT_EQ(std::get<RequestRefusal>(Prepare(r)), RequestRefusal::NoPassword);
        }
    }
    EXPECT_TRUE(StringModel::NeverMet(small[0]));
    EXPECT_FALSE(StringModel::NeverMet(small[1]));
    EXPECT_TRUE(StringModel::NeverMet(small[2]));
    EXPECT_TRUE(StringModel::NeverMet(small[3]));
    EXPECT_FALSE(StringModel::NeverMet(small[5]));
    EXPECT_FALSE(StringModel::NeverMet(small[6]));
    EXPECT_TRUE(StringModel::NeverMet(small[7]));

    // Twelve single characters in 4 positions: 2^12 combinations of needs
    // is past the model's limit, but the conflict comes first. At 12 the
    // limit is what refuses.
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    std::vector<Requirement> twelve;
    for (const char c : std::string("abcdefghijkl")) {
        twelve.push_back(Needs(std::string(1, c)));
    }
    EXPECT_EQ(std::get<RequestRefusal>(Prepare({4, printable, printable, twelve, 0})),
              RequestRefusal::NoPassword);
    EXPECT_EQ(std::get<RequestRefusal>(Prepare({12, printable, printable, twelve, 0})),
              RequestRefusal::TooManyCombinations);
    // More required characters than the model holds, and more than the length.
    EXPECT_EQ(std::get<RequestRefusal>(Prepare({40, printable, printable, {Needs("0123", 70)}, 0})),
              RequestRefusal::NoPassword);
}

TEST(StringEngine, EveryMethodGivesEveryPasswordItsExactProbability)
{
    for (const StringRequest& r : kSmall) {
        const test::StringLaw law = test::EnumerateRequest(r);
        for (const SamplingMethod method :
             {SamplingMethod::Attempts, SamplingMethod::Counts, SamplingMethod::CountsThenCheck,
              SamplingMethod::CountsThenCheckRuns}) {
            SCOPED_TRACE(Describe(r) + ", method " + std::to_string(static_cast<int>(method)));
            StringEngine engine(r, method);
            test::ExpectExactShares(engine, law.weight, law.total, test::ListsACharacterTwice(r));
        }
    }
}

// A uniform number up to a bound of several limbs: every value of a small
// bound is as likely as the other over every input.
TEST(StringEngine, DrawAtMostIsUniform)
{
    for (const std::uint32_t maxValue : {0u, 1u, 2u, 200u, 255u, 256u, 1000u, 4095u}) {
        SCOPED_TRACE(maxValue);
        const std::uint32_t limbs[] = {maxValue, 0};
        std::map<std::uint32_t, std::uint64_t> count;
        test::ForEveryInput(2, [&](auto& nextByte) {
            UniformDraws<16, 8> draws;
            auto draw = [&](std::uint32_t m) { return draws.Draw(m, nextByte); };
            std::uint32_t out[2] = {7, 7};
            if (DrawAtMost<8>(limbs, out, draw)) {
                ASSERT_EQ(out[1], 0u);
                ASSERT_LE(out[0], maxValue);
                ++count[out[0]];
            }
        });
        ASSERT_EQ(count.size(), std::size_t{maxValue} + 1);
        for (const auto& [value, n] : count) {
            EXPECT_EQ(n, count.begin()->second) << value;
        }
    }
}

// Decimal numbers as strings: a reference for the big counts that shares
// nothing with the limbs.
std::string TimesSmall(const std::string& decimal, unsigned w)
{
    std::string out;
    unsigned carry = 0;
    for (std::size_t i = decimal.size(); i-- > 0;) {
        const unsigned d = static_cast<unsigned>(decimal[i] - '0') * w + carry;
        out.insert(out.begin(), static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    for (; carry > 0; carry /= 10) {
        out.insert(out.begin(), static_cast<char>('0' + carry % 10));
    }
    return out.find_first_not_of('0') == std::string::npos ? "0"
                                                           : out.substr(out.find_first_not_of('0'));
}

std::string Plus(const std::string& a, const std::string& b)
{
    std::string out;
    unsigned carry = 0;
    for (std::size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
        const unsigned x = i < a.size() ? static_cast<unsigned>(a[a.size() - 1 - i] - '0') : 0;
        const unsigned y = i < b.size() ? static_cast<unsigned>(b[b.size() - 1 - i] - '0') : 0;
        out.insert(out.begin(), static_cast<char>('0' + (x + y + carry) % 10));
        carry = (x + y + carry) / 10;
    }
    return out;
}

std::string Decimal(ConstLimbs limbs)
{
    std::string value = "0";
    for (std::size_t i = limbs.size(); i-- > 0;) {
        value = Plus(TimesSmall(TimesSmall(value, 65536), 65536), std::to_string(limbs[i]));
    }
    return value.find_first_not_of('0') == std::string::npos
               ? "0"
               : value.substr(value.find_first_not_of('0'));
}

// Long passwords, where the counts span many limbs: k letters with no
// character three times in a row number k * (k-1)^(n-1) plus the strings
// that hold doubles, by the recurrence a(n) = (k-1) (a(n-1) + a(n-2)).
TEST(StringEngine, LongCountsMatchAReferenceRecurrence)
{
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (const std::uint32_t length : {1u, 2u, 3u, 50u, 400u}) {
        SCOPED_TRACE(length);
        const StringRequest r{length, letters, letters, {}, 2};
        // a(1) = 26, a(2) = 26 * 26, then the recurrence.
        std::string previous = "26", current = "676";
        if (length == 1) {
            current = "26";
        }
        for (std::uint32_t n = 3; n <= length; ++n) {
            const std::string next = TimesSmall(Plus(current, previous), 25);
            previous = current;
            current = next;
        }
        EXPECT_EQ(Decimal(CountTable(StringModel(r)).Total()), current);
    }
}

// Many required characters under a run limit that uniform draws all but
// never break: the statistics are those without the limit, which the
// exact count of the strings with it confirms, and the request is drawn
// rather than refused as beyond the bound.
TEST(StringEngine, ARunLimitTooLooseToShowIsAnalysedWithoutIt)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    const std::vector<Requirement> counts = {Needs("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4),
                                             Needs("0123456789", 8),
                                             Needs("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 8)};
    const StringRequest loose{59, printable, printable, counts, 9};
    const auto prepared = Prepare(loose);
    ASSERT_TRUE(std::holds_alternative<PreparedRequest>(prepared));
    const StringStatistics& stats = std::get<PreparedRequest>(prepared).stats;
    const double exactBits = Log2(CountTable(StringModel(loose)).Total());
    EXPECT_NEAR(stats.shannonBits, exactBits, 1e-9);
    EXPECT_NEAR(stats.minEntropyBits, exactBits, 1e-9);
    EXPECT_NEAR(stats.log2Conforming, exactBits - 59 * std::log2(94.0), 1e-9);
}

TEST(StringEngine, ChoosesBoundedMethodsForHardRequests)
{
    // One attempt in about 10^9 conforms: only the counts are bounded.
    std::vector<Requirement> six;
    for (const char c : std::string("abcdef")) {
        six.push_back(Needs(std::string(1, c)));
    }
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    const auto method = [](const StringRequest& r) {
        return std::get<PreparedRequest>(Prepare(r)).method;
    };
    EXPECT_EQ(method({6, printable, printable, six, 0}), SamplingMethod::Counts);
    // Plain draws conform nearly always.
    EXPECT_EQ(method({20, printable, printable, {}, 0}), SamplingMethod::Attempts);
}

// The method the plan takes over a grid of requests and lengths, pinned: a
// change of the cost model shows as a changed row. A attempts, C counts, T
// counts then check, R counts then check of the runs, - refused past a
// limit, 0 no password.
TEST(StringEngine, TheMethodChosenOverAGridOfRequestsAndLengths)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string lower = "abcdefghijklmnopqrstuvwxyz";
    const std::string digits = "0123456789";
    const std::vector<Requirement> classes = {Needs(upper), Needs(lower), Needs(digits),
                                              Needs("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")};
    std::vector<Requirement> six, ten;
    for (const char c : std::string("abcdefghij")) {
        (six.size() < 6 ? six : ten).push_back(Needs(std::string(1, c)));
    }
    ten.insert(ten.begin(), six.begin(), six.end());
    // Letters listed twice, as the classic options weigh them.
    const std::string weighted = upper + upper + lower + lower + digits;
    struct Row {
        const char* name;
        StringRequest request;  // its length set by the grid
        const char* methods;    // one per length
    };
    const Row rows[] = {
        {"printable", {0, printable, printable, {}, 0}, "CCCCAAAA"},
        {"a symbol of three", {0, printable, printable, {Needs("!#$")}, 0}, "CCCCCCAA"},
        {"four classes", {0, printable, printable, classes, 0}, "0CCCCAAA"},
        {"four classes, runs of 1", {0, printable, printable, classes, 1}, "0RCCCTTT"},
        {"four classes, runs of 2", {0, printable, printable, classes, 2}, "0RRRRAAT"},
        {"six single characters", {0, printable, printable, six, 0}, "00CCCCAA"},
        {"ten single characters", {0, printable, printable, ten, 0}, "000CCAAA"},
        {"ten single characters, runs of 2", {0, printable, printable, ten, 2}, "000RRATT"},
        {"five digits among lower and digits, runs of 2",
         {0, lower + digits, lower + digits, {Needs(digits, 5)}, 2},
         "00RRRTTT"},
        {"weighted letters, a digit and 3 upper",
         {0, upper + lower, weighted, {Needs(digits), Needs(upper, 3)}, 0},
         "0CCCCAAA"},
    };
    const std::uint32_t lengths[] = {1, 4, 8, 12, 20, 64, 256, 1024};
    for (const Row& row : rows) {
        std::string methods;
        for (const std::uint32_t length : lengths) {
            StringRequest r = row.request;
            r.length = length;
            const auto prepared = Prepare(r);
            if (const auto* refusal = std::get_if<RequestRefusal>(&prepared)) {
                methods += *refusal == RequestRefusal::NoPassword ? '0' : '-';
                continue;
            }
            methods += "ACTR"[static_cast<int>(std::get<PreparedRequest>(prepared).method)];
        }
        EXPECT_EQ(methods, row.methods) << row.name;
    }
}

TEST(StringSampler, LongPasswordsUnderARunLimitConform)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    const StringRequest requests[] = {
        {1024, printable, printable, {Needs("a"), Needs("0123456789", 3)}, 1},
        {1024, "ab", "ab", {Needs("a")}, 1},
        {300, printable, printable, {Needs("ABC", 5), Needs("!", 2)}, 2},
    };
    SystemRandomSource source;
    for (const StringRequest& r : requests) {
        SCOPED_TRACE(Describe(r));
        StringSampler sampler(std::get<PreparedRequest>(Prepare(r)), source);
        std::string password;
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(sampler.Generate(password));
            ASSERT_EQ(password.size(), r.length);
            ASSERT_TRUE(test::MeetsByHand(r, password)) << password;
        }
    }
}

// Attempts of more requirements than their added-up counts hold are checked
// character by character, as under a run limit.
TEST(StringSampler, AttemptsOfTenRequirementsConform)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    std::vector<Requirement> ten;
    for (const char c : std::string("abcdefghij")) {
        ten.push_back(Needs(std::string(1, c)));
    }
    const StringRequest r{200, printable, printable, ten, 0};
    StringEngine engine(r, SamplingMethod::Attempts);
    test::SeededSource source(9);
    const auto nextByte = [&] { return source.NextByte(); };
    UniformDraws<64, 32> draws;
    std::string password;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(engine.Sample<31>(password, draws, nextByte));
        ASSERT_EQ(password.size(), r.length);
        ASSERT_TRUE(test::MeetsByHand(r, password)) << password;
    }
}

TEST(StringSampler, AFailingSourceGivesNoPassword)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    for (const SamplingMethod method : {SamplingMethod::Attempts, SamplingMethod::Counts}) {
        StringEngine engine({1000, printable, printable, {Needs("a")}, 0}, method);
        test::SeededSource source(3, 0);
        std::string password = "stale";
        const auto nextByte = [&] { return source.NextByte(); };
        UniformDraws<64, 32> draws;
        EXPECT_FALSE(engine.Sample<31>(password, draws, nextByte));
        EXPECT_EQ(password, "");
    }
}

// Many passwords drawn in one call, in calls of several sizes, are the
// passwords of as many single draws from the same bytes, and a source that
// fails part-way stops both after the same password; the bytes between the
// places are left alone.
TEST(StringEngine, ManyAtOnceAreThePasswordsOfSingleDraws)
{
    const std::string printable = CharSet::Range(kFirstPrintable, kLastPrintable).Chars();
    const std::vector<Requirement> six = {
        Needs("a"), Needs("b"), Needs("c"), Needs("d"), Needs("e"), Needs("f"),
    };
    struct Case {
        StringRequest request;
        SamplingMethod method;
    };
    const Case cases[] = {
        {{12, printable, printable, {Needs("!#$")}, 0}, SamplingMethod::Attempts},
        {{9, "ab", "ab0", {Needs("0", 2)}, 1}, SamplingMethod::Attempts},
        {{6, printable, printable, six, 0}, SamplingMethod::Counts},
        {{40, printable, printable, {Needs("0123456789", 4)}, 2}, SamplingMethod::CountsThenCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.request));
        StringEngine single(c.request, c.method), many(c.request, c.method);
        test::SeededSource singleSource(5, 3), manySource(5, 3);
        SourceBytes singleBytes{singleSource}, manyBytes{manySource};
        UniformDraws<64, 32> singleDraws, manyDraws;

        std::vector<std::string> expected;
        std::string password;
        while (single.Sample<31>(password, singleDraws, singleBytes)) {
            expected.push_back(password);
        }
        ASSERT_GT(expected.size(), 100u);

        const std::size_t stride = c.request.length + 1;
        const std::size_t room = expected.size() + 50;
        std::string lines(room * stride, '\n');
        std::size_t made = 0;
        for (const std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{90}, room}) {
            const std::size_t asked = std::min(n, room - made);
            const std::size_t got = many.SampleMany<31>(lines.data() + made * stride, stride, asked,
                                                        manyDraws, manyBytes);
            made += got;
            if (got < asked) {
                break;
            }
        }
        ASSERT_EQ(made, expected.size());
        for (std::size_t i = 0; i < made; ++i) {
            ASSERT_EQ(lines.substr(i * stride, c.request.length), expected[i]) << i;
        }
        for (std::size_t i = 0; i < room; ++i) {
            ASSERT_EQ(lines[i * stride + c.request.length], '\n') << i;
        }
    }
}

}  // namespace
}  // namespace tarvolin
