#include "generator/engine/string_model.h"

#include <algorithm>
#include <array>
#include <bit>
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

std::uint32_t EffectiveMaxConsecutive(const StringRequest& r)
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
    const std::uint32_t limit = EffectiveMaxConsecutive(request);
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
        place_.push_back(needStates_);
        needStates_ *= r.count + 1;
    }
    cellOf_.fill(cells_.size());
    for (std::size_t d = 0; d < cells_.size(); ++d) {
        for (const char c : cells_[d].chars) {
            cellOf_[static_cast<unsigned char>(c)] = d;
        }
    }
    needAfter_.reserve(needStates_ * cells_.size());
    for (std::size_t need = 0; need < needStates_; ++need) {
        for (const Cell& cell : cells_) {
            needAfter_.push_back(static_cast<std::uint32_t>(NextNeed(need, cell.requirements)));
        }
    }
    const std::uint32_t limit = EffectiveMaxConsecutive(request);
    maxConsecutive_ = limit;
    runStates_ = limit > 0 ? cells_.size() * limit : 1;
    stateCount_ = needStates_ * runStates_;
    for (std::size_t at = 0; at < runStates_; ++at) {
        lastOf_.push_back(static_cast<std::uint32_t>(limit > 0 ? at / limit : cells_.size()));
        runOf_.push_back(limit > 0 ? static_cast<std::uint32_t>(at % limit) + 1 : 0);
    }
    for (std::size_t last = 0; last <= cells_.size(); ++last) {
        runsAfter_.push_back(0);
        for (std::size_t d = 0; d < cells_.size(); ++d) {
            runsAfter_.back() += StartsRun(d, last) ? 1 : 0;
        }
    }

    FindReachable();
    FindFewestToMeet();
}

// Breadth first from before the password: the fewest characters that reach
// each state, and the number of transitions of each state reached (the
// others get none: for many required characters under a run limit they are
// most of the states). A new run leads from every state of a need to the
// same states, but for the last character's own cell when it holds no other:
// so of a need's states only the first one reached, and the first with
// another last cell, need follow new runs, and each state adds its repeat.
void StringModel::FindReachable()
{
    fewestToReach_.assign(stateCount_, kNever);
    // States are below kMaxStates, which 16 bits hold.
    std::vector<std::uint16_t> frontier;
    frontier.reserve(stateCount_);
    const auto reach = [&](std::size_t to, std::uint32_t fewest) {
        if (fewestToReach_[to] == kNever) {
            fewestToReach_[to] = fewest;
            frontier.push_back(static_cast<std::uint16_t>(to));
        }
    };
    ForEachStart([&](const Transition& t) { reach(t.to, 1); });
    const std::size_t none = cells_.size();
    // Per need: the last cell of its first state followed, `none` before
    // any, and whether the new runs of every cell are followed.
    std::vector<std::size_t> firstLast(needStates_, none);
    std::vector<bool> allRuns(needStates_, false);
    for (std::size_t at = 0; at < frontier.size(); ++at) {
        const std::uint32_t s = frontier[at];
        const std::uint32_t fewest = fewestToReach_[s] + 1;
        const std::size_t need = NeedOf(s);
        const std::size_t last = lastOf_[s - need * runStates_];
        const std::uint32_t* after = needAfter_.data() + need * cells_.size();
        if (!allRuns[need] && firstLast[need] == none) {
            for (std::size_t d = 0; d < cells_.size(); ++d) {
                if (StartsRun(d, last)) {
                    reach(StateOf(after[d], d, 1), fewest);
                }
            }
            firstLast[need] = last;
            allRuns[need] = last == none || StartsRun(last, none) == StartsRun(last, last);
        } else if (!allRuns[need] && last != firstLast[need]) {
            const std::size_t skipped = firstLast[need];
            if (StartsRun(skipped, last)) {
                reach(StateOf(after[skipped], skipped, 1), fewest);
            }
            allRuns[need] = true;
        }
        const std::uint32_t run = runOf_[s - need * runStates_];
        if (Lengthens(last, run)) {
            reach(StateOf(after[last], last, run + 1), fewest);
        }
        transitionCount_ += TransitionCountFrom(s);
    }
}

void StringModel::FindFewestToMeet()
{
    // Runs aside, a character of any cell the later table holds may follow.
    // The needs only ever fall, and a character leads to a need of a smaller
    // or equal index, so settling them in order of index needs no search.
    fewestToMeet_.assign(needStates_, kNever);
    fewestToMeet_[0] = 0;
    for (std::size_t need = 1; need < needStates_; ++need) {
        for (std::size_t d = 0; d < cells_.size(); ++d) {
            const std::size_t next = needAfter_[need * cells_.size() + d];
            if (cells_[d].laterWeight > 0 && next < need && fewestToMeet_[next] != kNever) {
                fewestToMeet_[need] = std::min(fewestToMeet_[need], fewestToMeet_[next] + 1);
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
    for (std::uint32_t bits = requirements; bits != 0; bits &= bits - 1) {
        const auto j = static_cast<std::size_t>(std::countr_zero(bits));
        if (need / place_[j] % radix_[j] > 0) {
            next -= place_[j];
        }
    }
    return next;
}

}  // namespace tarvolin
