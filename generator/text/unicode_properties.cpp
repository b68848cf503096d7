/*
 * Answers Unicode property queries by binary search over generated tables of code point runs, each
 * sorted by first point. A point outside every run gets the default: no case offset, combining
 * class 0, or no category. A case mapping adds a signed offset that the point's parity within its
 * run selects.
 */
#include "generator/text/unicode_properties.h"

#include <algorithm>
#include <optional>
#include <span>

#include "generator/text/unicode_tables.h"

namespace tarvolin {

namespace {

using unicode::Category;

// The run of a table sorted by `first` that holds `point`, if any.
template <typename Run>
const Run* RunOf(std::span<const Run> runs, char32_t point)
{
    // upper_bound finds the first run starting after the point; the run before it holds the point
    // only if its last reaches it, otherwise the point lies in a gap.
    const auto after = std::upper_bound(runs.begin(), runs.end(), point,
                                        [](char32_t p, const Run& r) { return p < r.first; });
    if (after == runs.begin() || std::prev(after)->last < point) {
        return nullptr;
    }
    return &*std::prev(after);
}

unicode::CaseOffsets OffsetsOf(char32_t point)
{
    const unicode::CaseRun* run = RunOf(unicode::CaseRuns(), point);
    if (!run) {
        return {0, 0, 0};
    }
    // Parity from the run's start selects the offsets, so alternating upper and lower pairs share
    // one run: first takes even, first + 1 takes odd.
    return (point - run->first) % 2 == 0 ? run->even : run->odd;
}

char32_t Offset(char32_t point, std::int32_t by)
{
    // The sum goes through int32_t so that a negative offset can lower the point; offset 0 returns
    // it unchanged.
    return static_cast<char32_t>(static_cast<std::int32_t>(point) + by);
}

std::optional<Category> CategoryOf(char32_t point)
{
    const unicode::CategoryRun* run = RunOf(unicode::CategoryRuns(), point);
    return run ? std::optional(run->category) : std::nullopt;
}

}  // namespace

char32_t SimpleUpper(char32_t point)
{
    return Offset(point, OffsetsOf(point).upper);
}

char32_t SimpleLower(char32_t point)
{
    return Offset(point, OffsetsOf(point).lower);
}

char32_t SimpleTitle(char32_t point)
{
    return Offset(point, OffsetsOf(point).title);
}

std::uint8_t CombiningClass(char32_t point)
{
    const unicode::ClassRun* run = RunOf(unicode::ClassRuns(), point);
    return run ? run->combiningClass : 0;
}

bool IsFormatCharacter(char32_t point)
{
    return CategoryOf(point) == Category::Format;
}

bool IsOtherSpace(char32_t point)
{
    // U+0020 is excluded by value, since it falls in the same category as the other spaces.
    return point != U' ' && CategoryOf(point) == Category::Space;
}

bool IsCombiningMark(char32_t point)
{
    return CategoryOf(point) == Category::Mark;
}

bool ComposesWithPrevious(char32_t point)
{
    // Hangul vowels and trails are tested by range because they compose by arithmetic, not through
    // the table; the table must be sorted for binary_search.
    const std::span<const char32_t> seconds = unicode::SecondsOfCompositions();
    return CombiningClass(point) != 0 || hangul::IsVowel(point) || hangul::IsTrail(point) ||
           std::binary_search(seconds.begin(), seconds.end(), point);
}

}  // namespace tarvolin
