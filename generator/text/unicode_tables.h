#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Tables from Unicode's data files, generated at build time by
// tools/unicode_tables.py (from the files cmake/UnicodeData.cmake pins). Each
// table is sorted by code point; generator/text/unicode_properties.h asks them.
namespace tarvolin::unicode {

// The offsets from a code point to its simple case mappings.
struct CaseOffsets {
    std::int32_t upper;
    std::int32_t lower;
    std::int32_t title;
};

// Code points first..last whose offsets alternate: `even` at first, first + 2,
// ..., `odd` between (the same for a run such as A..Z; Ā ā Ă ă for a pair).
struct CaseRun {
    char32_t first;
    char32_t last;
    CaseOffsets even;
    CaseOffsets odd;
};

// A canonical decomposition: `point` to `first` and `second`, or to `first`
// alone when `second` is 0.
struct Decomposition {
    char32_t point;
    char32_t first;
    char32_t second;
};

// A pair that canonical composition joins into `composite`, sorted by first
// then second.
struct Composition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

// Code points first..last of one non-zero canonical combining class.
struct ClassRun {
    char32_t first;
    char32_t last;
    std::uint8_t combiningClass;
};

// The general categories asked about: Cf; Zs, Zl and Zp; Mn, Mc and Me.
enum class Category : std::uint8_t { Format, Space, Mark };

struct CategoryRun {
    char32_t first;
    char32_t last;
    Category category;
};

std::span<const CaseRun> CaseRuns();
std::span<const Decomposition> Decompositions();
std::span<const Composition> Compositions();
// The second points of the compositions, each once.
std::span<const char32_t> SecondsOfCompositions();
std::span<const ClassRun> ClassRuns();
std::span<const CategoryRun> CategoryRuns();
// The most code points a full canonical decomposition holds, Hangul's included.
std::size_t LongestDecomposition();

}  // namespace tarvolin::unicode
