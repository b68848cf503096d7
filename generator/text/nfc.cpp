/*
 * Normalizes code points to NFC in three passes: each point is fully decomposed through the
 * decomposition table or Hangul arithmetic, runs of combining marks are sorted by class, and the
 * result is composed again in place through the composition table. Both tables are binary
 * searched, so they must stay sorted, by point and by (first, second) pair. NfcUtf8 decodes UTF-8
 * to code points, normalizes them and encodes them again, skipping all of it for pure ASCII.
 */
#include "generator/text/nfc.h"

#include <algorithm>
#include <optional>
#include <span>

#include "generator/text/unicode_properties.h"
#include "generator/text/unicode_tables.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

const unicode::Decomposition* DecompositionOf(char32_t point)
{
    const std::span<const unicode::Decomposition> table = unicode::Decompositions();
    const auto at =
        std::lower_bound(table.begin(), table.end(), point,
                         [](const unicode::Decomposition& d, char32_t p) { return d.point < p; });
    return at != table.end() && at->point == point ? &*at : nullptr;
}

// Recurses on both parts, since a decomposition's parts may decompose again; a point with no entry
// is appended unchanged.
void AppendDecomposed(char32_t point, std::u32string& out)
{
    using namespace hangul;
    if (IsSyllable(point)) {
        // Example: U+AC01 gives index 1, so lead 0x1100 + 1 / 588 = 0x1100, vowel 0x1161 + 1 % 588
        // / 28 = 0x1161 and trail 0x11a7 + 1 = 0x11a8.
        const char32_t index = point - kSyllableBase;
        out.push_back(kLeadBase + index / (kVowels * kTrails));
        out.push_back(kVowelBase + index % (kVowels * kTrails) / kTrails);
        if (index % kTrails != 0) {
            out.push_back(kTrailBase + index % kTrails);
        }
        return;
    }
    const unicode::Decomposition* d = DecompositionOf(point);
    if (!d) {
        out.push_back(point);
        return;
    }
    AppendDecomposed(d->first, out);
    if (d->second != 0) {
        AppendDecomposed(d->second, out);
    }
}

// Each run of non-starters sorted by combining class, stably.
void OrderCanonically(std::u32string& points)
{
    for (auto start = points.begin(); start != points.end();) {
        if (CombiningClass(*start) == 0) {
            ++start;
            continue;
        }
        const auto end =
            std::find_if(start, points.end(), [](char32_t p) { return CombiningClass(p) == 0; });
        // Starters bound each run and stay in place; the stable sort keeps marks of equal class in
        // their text order.
        std::stable_sort(start, end, [](char32_t a, char32_t b) {
            return CombiningClass(a) < CombiningClass(b);
        });
        start = end;
    }
}

std::optional<char32_t> Composed(char32_t first, char32_t second)
{
    using namespace hangul;
    // A lead and a vowel give a syllable with no final: 0x1100 and 0x1161 give 0xAC00.
    if (IsLead(first) && IsVowel(second)) {
        return kSyllableBase + ((first - kLeadBase) * kVowels + second - kVowelBase) * kTrails;
    }
    // Only a syllable without a final (index divisible by 28) takes a trail, which adds its
    // distance from kTrailBase: 0xAC00 and 0x11A8 give 0xAC01.
    if (IsSyllable(first) && (first - kSyllableBase) % kTrails == 0 && IsTrail(second)) {
        return first + second - kTrailBase;
    }
    const std::span<const unicode::Composition> table = unicode::Compositions();
    const auto at =
        std::lower_bound(table.begin(), table.end(), std::pair{first, second},
                         [](const unicode::Composition& c, std::pair<char32_t, char32_t> k) {
                             return std::pair{c.first, c.second} < k;
                         });
    if (at == table.end() || at->first != first || at->second != second) {
        return std::nullopt;
    }
    return at->composite;
}

// Canonical composition: each character joins the last starter before it
// unless a character between them blocks it (a starter, or a mark of the
// same or a higher class).
void Compose(std::u32string& points)
{
    if (points.empty()) {
        return;
    }
    // starter indexes the last kept starter and kept counts the points written back; writes never
    // pass reads, so the string shrinks in place.
    std::size_t starter = 0;
    // Text that starts with a non-starter has no starter to compose with.
    int lastClass = CombiningClass(points[0]) == 0 ? 0 : 256;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const char32_t point = points[i];
        const int pointClass = CombiningClass(point);
        const auto composite = Composed(points[starter], point);
        // A point joins unless blocked: the last kept point must have a lower class or be the
        // starter itself. The 256 above exceeds every class, so a leading non-starter never takes
        // anything.
        if (composite && (lastClass < pointClass || lastClass == 0)) {
            points[starter] = *composite;
            continue;
        }
        // A starter that did not compose becomes the new target; marks leave the old one in place.
        if (pointClass == 0) {
            starter = kept;
        }
        lastClass = pointClass;
        points[kept++] = point;
    }
    // Drops the tail left over by points absorbed into a starter.
    points.resize(kept);
}

}  // namespace

std::u32string Nfc(std::u32string_view points)
{
    std::u32string out;
    out.reserve(points.size());
    for (const char32_t p : points) {
        AppendDecomposed(p, out);
    }
    OrderCanonically(out);
    Compose(out);
    return out;
}

std::string NfcUtf8(std::string_view text)
{
    // ASCII has no decompositions, marks or compositions, so it is already NFC.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        return std::string(text);
    }
    return Utf8Of(Nfc(CodePoints(text)));
}

std::size_t MostComposedIntoOne()
{
    return unicode::LongestDecomposition();
}

}  // namespace tarvolin
