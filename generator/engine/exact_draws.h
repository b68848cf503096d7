#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/engine/count_table.h"
#include "generator/engine/string_model.h"

namespace tarvolin {

// The draws behind every password. `draw(m)` returns a uniform number in
// [0, m), m at most 2^kDrawBits, or nothing once randomness has failed; then
// each function here returns false.

// A uniform number in [0, maxValue] into `out`, which must hold maxValue's
// limbs. Its digits are drawn from the most significant: the top kDrawBits
// bits of maxValue at once, then 8 bits at a time. While every digit so far
// equals maxValue's, a larger digit rejects the whole number and starts
// again: each number up to maxValue is then one sequence of digits, all
// equally likely. The top digit lies in [2^(kDrawBits-1), 2^kDrawBits), so a
// restart happens less than once in 2^(kDrawBits-1) numbers.
template <int kDrawBits, typename Draw>
bool DrawAtMost(ConstLimbs maxValue, Limbs out, Draw& draw)
{
    static_assert(kDrawBits >= 8 && kDrawBits <= 31);
    const std::size_t bits = BitLength(maxValue);
    for (;;) {
        for (auto& limb : out) {
            limb = 0;
        }
        if (bits == 0) {
            return true;
        }
        const int topBits = static_cast<int>(bits < kDrawBits ? bits : kDrawBits);
        std::size_t at = bits - static_cast<std::size_t>(topBits);
        const std::uint32_t top = BitsAt(maxValue, at, topBits);
        const std::optional<std::uint32_t> first = draw(top + 1);
        if (!first) {
            return false;
        }
        SetBitsAt(out, at, *first);
        bool tight = *first == top;
        bool rejected = false;
        while (at > 0 && !rejected) {
            const int digitBits = at % 8 == 0 ? 8 : static_cast<int>(at % 8);
            at -= static_cast<std::size_t>(digitBits);
            const std::optional<std::uint32_t> digit = draw(1u << digitBits);
            if (!digit) {
                return false;
            }
            SetBitsAt(out, at, *digit);
            if (tight) {
                const std::uint32_t limit = BitsAt(maxValue, at, digitBits);
                rejected = *digit > limit;
                tight = *digit == limit;
            }
        }
        if (!rejected) {
            return true;
        }
    }
}

// Which of the entries of its character a table entry is: a character
// listed `of` times is drawn by any of `of` entries, and which one gave it is
// a number uniform on [0, of) that the password does not show. Draws take it
// back (UniformDraws::Keep), so that a table weighted by listing characters
// twice, as case folding does, costs no more randomness than its entropy.
struct EntryCopy {
    std::uint32_t of = 1;
    std::uint32_t index = 0;
};

// Each entry's copy, of both tables; `any` when some character is listed
// more than once, without which nothing is taken back.
struct EntryCopies {
    std::vector<EntryCopy> first;
    std::vector<EntryCopy> later;
    bool any = false;
};

EntryCopies CopiesOf(const StringRequest& request);

// The password of rank `rank` (below table.Total()) into `password`: the
// passwords in the order of their transitions, position by position, and
// within a transition's block its entries in order. `rank` is used up;
// `scratch` holds table.LimbsFor(length - 1) + 1 limbs. `copies` receives,
// for each position of a character listed more than once, which of its
// entries the rank chose: the part of the rank that the password leaves.
void UnrankPassword(const StringModel& model, const CountTable& table, Limbs rank, Limbs scratch,
                    std::string& password, std::vector<EntryCopy>& copies);

// What an attempt without a run limit tracks of its characters: per entry of
// each table, one count per requirement in a byte of its own, so that the
// counts of a stretch of up to kStretch characters are the sum of its
// entries' words; `needed` is each requirement's count.
struct EntryCounts {
    static constexpr std::uint32_t kStretch = 255;
    static constexpr std::size_t kMaxRequirements = 8;  // a byte each in 64 bits
    std::vector<std::uint64_t> first;
    std::vector<std::uint64_t> later;
    std::vector<std::uint32_t> needed;
};

// At most kMaxRequirements requirements.
EntryCounts CountEntries(const StringRequest& request);

// One attempt of independent draws from the tables, repeated until one
// conforms: this is the request's law by definition. The entries are drawn
// as digits, slot 0 for `first` and slot 1 for `later`. Without a run limit
// the whole attempt is drawn straight into its place and its counts checked
// at the end. Under a run limit it is dropped as soon as it breaks the limit
// or its remaining positions are fewer than its needs take (FewestToMeet): it
// would fail whatever they held, so dropping it changes nothing but the cost.
// Returns Conforms with the password in its place, Dropped, or Failed.
enum class Attempt { Conforms, Dropped, Failed };

// What an attempt does with each entry's copy: nothing, for tables that list
// every character once, or give it back to the draws.
struct DropCopies {
    void operator()(std::uint32_t) const {}
};

template <typename Draws>
struct KeepCopies {
    const EntryCopy* copies;
    Draws* draws;

    void operator()(std::uint32_t entry) const
    {
        draws->Keep(copies[entry].of, copies[entry].index);
    }
};

// Where an attempt without a run limit puts its characters: straight into
// the password, adding up their counts.
template <typename Copies>
struct PlaceCharacters {
    char* to;
    const char* table;
    const std::uint64_t* counts;
    std::uint64_t sum;
    Copies copies;

    void operator()(std::uint32_t entry)
    {
        *to++ = table[entry];
        sum += counts[entry];
        copies(entry);
    }
};

// What attempts without a run limit read of their request, taken out once so
// that a run of them keeps it in registers: the password's stores could
// otherwise alias the request's own fields.
struct FreeTables {
    explicit FreeTables(const StringRequest& request, const EntryCounts& counts)
        : length(request.length),
          first(request.first.data()),
          later(request.later.data()),
          firstCounts(counts.first.data()),
          laterCounts(counts.later.data()),
          needed(counts.needed.data()),
          requirements(counts.needed.size())
    {
    }

    std::uint32_t length;
    const char* first;
    const char* later;
    const std::uint64_t* firstCounts;
    const std::uint64_t* laterCounts;
    const std::uint32_t* needed;
    std::size_t requirements;
};

// An attempt without a run limit into to[0, length), its counts checked at
// the end; `firstCopies` and `laterCopies` (DropCopies or KeepCopies) take
// each entry of their table. `to` holds nothing of use when it fails.
template <typename Copies, typename Draws, typename NextByte>
Attempt DrawFreeAttempt(const FreeTables& t, Copies firstCopies, Copies laterCopies, char* to,
                        Draws& draws, NextByte& nextByte)
{
    using Place = PlaceCharacters<Copies>;
    std::optional<Place> placed =
        draws.DrawDigits(0, 1, Place{to, t.first, t.firstCounts, 0, firstCopies}, nextByte);
    std::array<std::uint32_t, 8> have{};
    // Stretches of kStretch characters, the first one holding the first.
    for (std::uint32_t at = 1, stretch = EntryCounts::kStretch - 1; placed && at < t.length;
         stretch = EntryCounts::kStretch) {
        const std::uint32_t n = std::min(t.length - at, stretch);
        placed = draws.DrawDigits(
            1, n, Place{placed->to, t.later, t.laterCounts, placed->sum, laterCopies}, nextByte);
        at += n;
        if (placed) {
            for (std::size_t j = 0; j < t.requirements; ++j) {
                have[j] += static_cast<std::uint32_t>(placed->sum >> (8 * j) & 0xFF);
            }
            placed->sum = 0;
        }
    }
    if (!placed) {
        return Attempt::Failed;
    }
    for (std::size_t j = 0; j < t.requirements; ++j) {
        have[j] += static_cast<std::uint32_t>(placed->sum >> (8 * j) & 0xFF);
        if (have[j] < t.needed[j]) {
            return Attempt::Dropped;
        }
    }
    return Attempt::Conforms;
}

// An attempt under a run limit, or of more requirements than EntryCounts
// holds, into to[0, length), checked character by character; each entry's
// copy goes back to the draws. `to` holds nothing of use when it fails.
template <typename Draws, typename NextByte>
Attempt DrawLimitedAttempt(const StringModel& model, const EntryCopies& copies, char* to,
                           Draws& draws, NextByte& nextByte)
{
    const StringRequest& request = model.Request();
    const std::uint32_t length = request.length;
    std::size_t state = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint32_t entry = 0;
        if (!draws.DrawDigits(
                i == 0 ? 0 : 1, 1, [&entry](std::uint32_t e) { entry = e; }, nextByte)) {
            return Attempt::Failed;
        }
        if (copies.any) {
            const EntryCopy copy = i == 0 ? copies.first[entry] : copies.later[entry];
            draws.Keep(copy.of, copy.index);
        }
        const char c = i == 0 ? request.first[entry] : request.later[entry];
        const std::size_t cell = model.CellOf(c);
        state = i == 0 ? model.AfterFirst(cell) : model.After(state, cell, c == to[i - 1]);
        to[i] = c;
        if (state == StringModel::kBroken ||
            model.FewestToMeet(model.NeedOf(state)) > length - 1 - i) {
            return Attempt::Dropped;
        }
    }
    return Attempt::Conforms;
}

// Makes `draws` give the request's table entries as digits: slot 0 for
// `first` and slot 1 for `later`.
template <typename Draws>
void UseTables(const StringRequest& request, Draws& draws)
{
    draws.UseDigits(0, static_cast<std::uint32_t>(request.first.size()));
    if (request.length > 1) {  // `later` is empty otherwise
        draws.UseDigits(1, static_cast<std::uint32_t>(request.later.size()));
    }
}

}  // namespace tarvolin
