// The shortest length that reaches a target entropy, against the law of
// small requests enumerated at every length. The search halves its range only
// where the entropy cannot fall; these requests include the ones where it is
// tried length by length (a run limit over weighted tables, lengths below
// what the requirements need, a single character under a run limit).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/policy/entropy_length.h"
#include "tests/unit/string_reference.h"

namespace tarvolin {
namespace {

Requirement Needs(const std::string& chars, std::uint32_t count = 1)
{
    return {CharSet(chars), count};
}

// The length of each is set by the search; a character listed twice weighs
// twice.
const StringRequest kShapes[] = {
    {0, "ab", "abc", {}, 0},
    {0, "ab", "ab0", {Needs("0", 3)}, 0},
    {0, "aab", "aab0!", {Needs("0"), Needs("!")}, 0},
    {0, "ab", "ab", {}, 1},
    {0, "ab0", "ab0", {Needs("0", 2)}, 2},
    {0, "aab", "aab", {Needs("b")}, 1},
    {0, "a", "a", {}, 2},
    {0, "a", "a", {Needs("b")}, 0},
};
constexpr std::uint32_t kLongest = 7;

// Figures that differ by less are the same figure.
constexpr double kSame = 1e-7;

// A billionth of a bit: a target this far below a length's exact figure is
// reached there, and one this far above is not.
constexpr double kBillionth = 1e-9;

EntropyLength Search(const StringRequest& shape, std::uint32_t shortest, std::uint32_t longest,
                     double bits)
{
    return ShortestLengthReaching(shape, shortest, longest, FixedBits::FromDouble(bits));
}

TEST(EntropyLength, ShortestLengthAndMostAgreeWithTheEnumeratedLaw)
{
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
        // The min-entropy at each length by enumeration; nothing where no
        // string conforms.
        std::vector<std::optional<double>> figure(kLongest + 1);
        std::vector<double> targets{1e-3};
        for (std::uint32_t length = 1; length <= kLongest; ++length) {
            StringRequest request = kShapes[i];
            request.length = length;
            const test::StringLaw law = test::EnumerateRequest(request);
            if (law.total > 0) {
                figure[length] = law.MinEntropy();
                targets.push_back(*figure[length] - kBillionth);
                targets.push_back(*figure[length] + kBillionth);
                targets.push_back(*figure[length] + 0.01);
            }
        }
        for (const std::uint32_t shortest : {1u, 3u}) {
            for (const double bits : targets) {
                SCOPED_TRACE("shape " + std::to_string(i) + ", from " + std::to_string(shortest) +
                             ", " + std::to_string(bits) + " bits");
                std::optional<std::uint32_t> reached;
                std::optional<std::uint32_t> most;
                for (std::uint32_t length = shortest; length <= kLongest; ++length) {
                    if (!figure[length]) {
                        continue;
                    }
                    if (!reached && *figure[length] >= bits) {
                        reached = length;
                    }
                    if (!most || *figure[length] > *figure[*most] + kSame) {
                        most = length;
                    }
                }
                const EntropyLength found = Search(kShapes[i], shortest, kLongest, bits);
                ASSERT_EQ(found.reached.has_value(), reached.has_value());
                if (reached) {
                    EXPECT_EQ(found.reached->length, *reached);
                    EXPECT_NEAR(found.reached->strength.minEntropyBits, *figure[*reached], kSame);
                    continue;
                }
                ASSERT_EQ(found.most.has_value(), most.has_value());
                if (most) {
                    EXPECT_EQ(found.most->length, *most);
                    EXPECT_NEAR(found.most->strength.minEntropyBits, *figure[*most], kSame);
                }
            }
        }
    }
}

TEST(EntropyLength, LongRangesAreSearchedExactly)
{
    // 62 later characters without limit, 26 under a run limit of one: the
    // figures have closed forms, and a target just above a length's figure
    // must give the next length over a range of thousands.
    const StringRequest free{
        0, "ab", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", {}, 0};
    const double perLater = std::log2(62.0);
    for (const std::uint32_t later : {5u, 999u, 65000u}) {
        const double bits = 1 + later * perLater;
        const EntropyLength found = Search(free, 1, 65535, bits + kBillionth);
        ASSERT_TRUE(found.reached);
        EXPECT_EQ(found.reached->length, later + 2);
        EXPECT_EQ(Search(free, 1, 65535, bits - kBillionth).reached->length, later + 1);
    }
    const StringRequest alternating{
        0, "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz", {}, 1};
    // 26 · 25^(n-1) strings with no letter twice in a row.
    const double most = std::log2(26.0) + 1023 * std::log2(25.0);
    const EntropyLength beyond = Search(alternating, 1, 1024, most + kBillionth);
    EXPECT_FALSE(beyond.reached);
    ASSERT_TRUE(beyond.most);
    EXPECT_EQ(beyond.most->length, 1024u);
    EXPECT_NEAR(beyond.most->strength.minEntropyBits, most, 1e-6);
    EXPECT_EQ(Search(alternating, 1, 1024, most - kBillionth).reached->length, 1024u);
}

}  // namespace
}  // namespace tarvolin
