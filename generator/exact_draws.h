#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/big_uint.h"
#include "generator/count_table.h"
#include "generator/string_model.h"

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

// The password of rank `rank` (below table.Total()) into `password`: the
// passwords in the order of their transitions, position by position, and
// within a transition's block its entries in order. `rank` is used up;
// `scratch` holds table.LimbsFor(length - 1) + 1 limbs.
void UnrankPassword(const StringModel& model, const CountTable& table, Limbs rank, Limbs scratch,
                    std::string& password);

// One attempt of independent draws from the tables, tracking the needs and
// runs, and dropped as soon as it breaks the run limit or its remaining
// positions are fewer than `fewest` says its needs take: it would fail
// whatever they held, so dropping it changes nothing but the cost. Repeated
// until one conforms, this is the request's law by definition. Returns
// Conforms with `password` set, Dropped, or Failed with `password` empty.
enum class Attempt { Conforms, Dropped, Failed };

template <typename Draw>
Attempt DrawAttempt(const StringModel& model, const std::vector<std::uint32_t>& fewest,
                    std::string& password, Draw& draw)
{
    const StringRequest& request = model.Request();
    password.clear();
    // Without a run limit the state is the needs alone, and the loop that
    // draws the classic options' passwords stays short.
    const bool runs = model.RunLimit() > 0;
    std::size_t state = runs ? 0 : model.NeedStates() - 1;
    for (std::uint32_t i = 0; i < request.length; ++i) {
        const std::string& table = i == 0 ? request.first : request.later;
        const std::optional<std::uint32_t> at = draw(static_cast<std::uint32_t>(table.size()));
        if (!at) {
            password.clear();
            return Attempt::Failed;
        }
        const char c = table[*at];
        if (!runs) {
            state = model.NeedAfter(state, c);
        } else {
            const std::size_t cell = model.CellOf(c);
            state =
                i == 0 ? model.AfterFirst(cell) : model.After(state, cell, c == password.back());
        }
        password.push_back(c);
        if (state == StringModel::kBroken ||
            fewest[runs ? model.NeedOf(state) : state] > request.length - 1 - i) {
            return Attempt::Dropped;
        }
    }
    return Attempt::Conforms;
}

}  // namespace tarvolin
