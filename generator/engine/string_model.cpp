#include "generator/engine/string_model.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <map>
#include <tuple>

namespace tarvolin {

namespace {

using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // requirements, weights

std::array<std::uint32_t, kAsciiLimit> Weights(const std::string& table)
{
    std::array<std::uint32_t, kAsciiLimit> weight{};
    for (const char c : table) {
        assert(IsAscii(c) && "tables hold ASCII characters");
        ++weight[static_cast<unsigned char>(c)];
    }
    return weight;
}

// The key of each character in either table: its requirements and weights.
std::map<Key, std::string> CellsByKey(const StringRequest& request,
                                      const std::vector<Requirement>& requirements)
{
    const auto first = Weights(request.first);
    const auto later = Weights(request.later);
    std::map<Key, std::string> cells;
    for (int code = 0; code < kAsciiLimit; ++code) {
        if (first[code] == 0 && later[code] == 0) {
            continue;
        }
        const char c = static_cast<char>(code);
        std::uint32_t bits = 0;
        for (std::size_t j = 0; j < requirements.size(); ++j) {
            bits |= requirements[j].chars.Has(c) ? 1u << j : 0u;
        }
        cells[Key{bits, first[code], later[code]}].push_back(c);
    }
    return cells;
}

std::size_t CountCells(const StringRequest& request, const std::vector<Requirement>& requirements)
{
    return CellsByKey(request, requirements).size();
}

std::uint32_t EffectiveRunLimit(const StringRequest& r)
{
    return r.maxConsecutive > 0 && r.maxConsecutive < r.length ? r.maxConsecutive : 0;
}

}  // namespace

std::vector<Requirement> StringModel::Simplified(std::vector<Requirement> requirements)
{
    const auto implies = [](const Requirement& a, const Requirement& b) {
        return (a.chars - b.chars).Empty() && a.count >= b.count;
    };
    std::vector<Requirement> kept;
    for (std::size_t i = 0; i < requirements.size(); ++i) {
        bool implied = false;
        for (std::size_t j = 0; j < requirements.size() && !implied; ++j) {
            // Of two equal requirements the first is kept.
            implied = j != i && implies(requirements[j], requirements[i]) &&
                      (!implies(requirements[i], requirements[j]) || j < i);
        }
        if (!implied) {
            kept.push_back(requirements[i]);
        }
    }
    return kept;
}

bool StringModel::Fits(const StringRequest& request)
{
    const std::vector<Requirement> requirements = Simplified(request.requirements);
    if (requirements.size() > 32) {
        return false;
    }
    std::size_t needStates = 1;
    std::uint64_t characters = 0;
    for (const Requirement& r : requirements) {
        characters += r.count;
        needStates *= std::size_t{r.count} + 1;
        if (characters > kMaxRequiredCharacters || needStates > kMaxNeedStates) {
            return false;
        }
    }
    const std::uint32_t limit = EffectiveRunLimit(request);
    if (limit == 0) {
        return true;
    }
    return needStates * CountCells(request, requirements) * limit <= kMaxStates;
}

StringModel::StringModel(const StringRequest& request) : request_(request)
{
    assert(Fits(request) && request.length >= 1);
    request_.requirements = Simplified(request.requirements);
    // Cells in the order of their first character, so that passwords come
    // out of the counts in a fixed order.
    for (auto& [key, chars] : CellsByKey(request, request_.requirements)) {
        const auto& [requirements, firstWeight, laterWeight] = key;
        cells_.push_back(Cell{std::move(chars), firstWeight, laterWeight, requirements});
    }
    std::sort(cells_.begin(), cells_.end(),
              [](const Cell& a, const Cell& b) { return a.chars < b.chars; });
    const std::uint32_t unit = cells_.empty() ? 0 : cells_.front().laterWeight;
    for (const Cell& cell : cells_) {
        uniform_ = uniform_ && cell.firstWeight == unit && cell.laterWeight == unit;
    }
    firstEntries_ = static_cast<std::uint32_t>(request.first.size());
    laterEntries_ = static_cast<std::uint32_t>(request.later.size());

    for (const Requirement& r : request_.requirements) {
        radix_.push_back(r.count + 1);
        needStates_ *= r.count + 1;
    }
    cellOf_.fill(cells_.size());
    for (std::size_t d = 0; d < cells_.size(); ++d) {
        for (const char c : cells_[d].chars) {
            cellOf_[static_cast<unsigned char>(c)] = d;
        }
    }
    for (std::size_t need = 0; need < needStates_; ++need) {
        for (const Cell& cell : cells_) {
            needAfter_.push_back(static_cast<std::uint32_t>(NextNeed(need, cell.requirements)));
        }
    }
    const std::uint32_t limit = EffectiveRunLimit(request);
    runLimit_ = limit;
    runStates_ = limit > 0 ? cells_.size() * limit : 1;
    stateCount_ = needStates_ * runStates_;

    offsets_.reserve(stateCount_ + 2);
    transitions_.reserve(stateCount_ * (cells_.size() + 1) + cells_.size());
    for (std::size_t need = 0; need < needStates_; ++need) {
        for (std::size_t run = 0; run < runStates_; ++run) {
            offsets_.push_back(transitions_.size());
            if (limit > 0) {
                AddTransitions(need, run / limit, static_cast<std::uint32_t>(run % limit) + 1);
            } else {
                AddTransitions(need, cells_.size(), 0);
            }
        }
    }
    offsets_.push_back(transitions_.size());
    AddStart();
    offsets_.push_back(transitions_.size());
}

// The need's digits are the requirements' remaining counts, the first
// requirement the least significant; a member of requirement j lowers digit
// j unless it is already 0.
std::size_t StringModel::NextNeed(std::size_t need, std::uint32_t requirements) const
{
    std::size_t next = need;
    std::size_t place = 1;
    for (std::size_t j = 0; j < radix_.size(); ++j) {
        const std::size_t digit = need / place % radix_[j];
        if ((requirements >> j & 1u) != 0 && digit > 0) {
            next -= place;
        }
        place *= radix_[j];
    }
    return next;
}

// From the state (need, last cell, run): a different character of any cell
// starts a run of 1, the same character again lengthens the run while the
// limit allows. Without a limit the last cell plays no part (cell is then
// Cells().size()).
void StringModel::AddTransitions(std::size_t need, std::size_t last, std::uint32_t run)
{
    const std::uint32_t limit = runLimit_;
    for (std::size_t d = 0; d < cells_.size(); ++d) {
        const Cell& cell = cells_[d];
        const auto others = static_cast<std::uint32_t>(cell.chars.size() - (d == last ? 1 : 0));
        if (cell.laterWeight == 0 || others == 0) {
            continue;
        }
        transitions_.push_back(
            {cell.laterWeight * others,
             static_cast<std::uint32_t>(StateOf(needAfter_[need * cells_.size() + d], d, 1)),
             static_cast<std::uint16_t>(d), false});
    }
    if (limit > 0 && run < limit && cells_[last].laterWeight > 0) {
        const Cell& cell = cells_[last];
        transitions_.push_back({cell.laterWeight,
                                static_cast<std::uint32_t>(StateOf(
                                    needAfter_[need * cells_.size() + last], last, run + 1)),
                                static_cast<std::uint16_t>(last), true});
    }
}

void StringModel::AddStart()
{
    const std::size_t start = needStates_ - 1;  // every digit at its full count
    for (std::size_t d = 0; d < cells_.size(); ++d) {
        const Cell& cell = cells_[d];
        if (cell.firstWeight == 0) {
            continue;
        }
        transitions_.push_back(
            {cell.firstWeight * static_cast<std::uint32_t>(cell.chars.size()),
             static_cast<std::uint32_t>(StateOf(needAfter_[start * cells_.size() + d], d, 1)),
             static_cast<std::uint16_t>(d), false});
    }
}

}  // namespace tarvolin
