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

bool StringModel::NeverMet(const StringRequest& request)
{
    const CharSet first(request.first);
    const CharSet later(request.later);
    const std::uint32_t laterPositions = request.length > 0 ? request.length - 1 : 0;
    // Each requirement's characters as the tables offer them, the largest
    // counts first: those picked for sharing nothing with the ones before
    // need places of their own.
    std::vector<Requirement> offered;
    for (const Requirement& r : Simplified(request.requirements)) {
        const std::uint64_t places = ((r.chars & first).Empty() ? 0 : 1) +
                                     std::uint64_t{(r.chars & later).Empty() ? 0 : laterPositions};
        if (r.count > places) {
            return true;
        }
        offered.push_back({r.chars & (first | later), r.count});
    }
    std::stable_sort(offered.begin(), offered.end(),
                     [](const Requirement& a, const Requirement& b) { return a.count > b.count; });
    CharSet taken;
    std::uint64_t needed = 0;
    for (const Requirement& r : offered) {
        if ((r.chars & taken).Empty()) {
            taken |= r.chars;
            needed += r.count;
        }
    }
    return needed > request.length;
}

StringModel::Limit StringModel::LimitPassed(const StringRequest& request)
{
    const std::vector<Requirement> requirements = Simplified(request.requirements);
    // Capped, so that many requirements cannot overflow the product.
    constexpr std::uint64_t kCap = kMaxNeedStates + 1;
    std::uint64_t needStates = 1;
    std::uint64_t characters = 0;
    for (const Requirement& r : requirements) {
        characters += r.count;
        needStates = std::min(needStates * (std::uint64_t{r.count} + 1), kCap);
    }
    if (characters > kMaxRequiredCharacters) {
        return Limit::RequiredCharacters;
    }
    if (needStates > kMaxNeedStates) {
        return Limit::NeedStates;
    }
    const std::uint32_t limit = EffectiveRunLimit(request);
    if (limit > 0 && needStates * CountCells(request, requirements) * limit > kMaxStates) {
        return Limit::States;
    }
    return Limit::None;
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

    // Only the states a password can reach get their transitions: the others
    // keep none and take no memory, which for many required characters
    // under a run limit is most of them.
    const std::size_t reachable = FindReachable();
    offsets_.reserve(stateCount_ + 2);
    transitions_.reserve(reachable);
    for (std::size_t s = 0; s < stateCount_; ++s) {
        offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
        if (fewestToReach_[s] != kNever) {
            ForEachTransition(s, [this](const Transition& t) { transitions_.push_back(t); });
        }
    }
    offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
    ForEachStart([this](const Transition& t) { transitions_.push_back(t); });
    offsets_.push_back(static_cast<std::uint32_t>(transitions_.size()));
    FindFewestToMeet();
}

// Breadth first from before the password: the fewest characters that reach
// each state. Returns the transitions of the states reached.
std::size_t StringModel::FindReachable()
{
    fewestToReach_.assign(stateCount_, kNever);
    std::vector<std::uint32_t> frontier;
    ForEachStart([&](const Transition& t) {
        if (fewestToReach_[t.to] == kNever) {
            fewestToReach_[t.to] = 1;
            frontier.push_back(t.to);
        }
    });
    std::size_t transitions = 0;
    for (std::size_t at = 0; at < frontier.size(); ++at) {
        const std::uint32_t s = frontier[at];
        ForEachTransition(s, [&](const Transition& t) {
            ++transitions;
            if (fewestToReach_[t.to] == kNever) {
                fewestToReach_[t.to] = fewestToReach_[s] + 1;
                frontier.push_back(t.to);
            }
        });
    }
    return transitions;
}

void StringModel::FindFewestToMeet()
{
    // The needs only ever fall, and each transition leads to a need of a
    // smaller or equal index, so relaxing in order of need index settles
    // every one without the inverse transitions.
    fewestToMeet_.assign(needStates_, kNever);
    fewestToMeet_[0] = 0;
    for (std::size_t need = 1; need < needStates_; ++need) {
        for (std::size_t run = 0; run < runStates_; ++run) {
            for (const Transition& t : From(need * runStates_ + run)) {
                const std::uint32_t after = fewestToMeet_[NeedOf(t.to)];
                if (after != kNever && NeedOf(t.to) < need) {
                    fewestToMeet_[need] = std::min(fewestToMeet_[need], after + 1);
                }
            }
        }
    }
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

}  // namespace tarvolin
