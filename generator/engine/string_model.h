#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "generator/engine/string_request.h"

namespace tarvolin {

// The characters of a request that the constraints cannot tell apart: the
// same weight in each table and the same requirements. Which one of a cell a
// position holds changes nothing but the password, so the counts run over
// cells, and a character is drawn uniformly within its cell.
struct Cell {
    std::string chars;
    std::uint32_t firstWeight = 0;   // entries of `first` per character
    std::uint32_t laterWeight = 0;   // entries of `later` per character
    std::uint32_t requirements = 0;  // bit j: the characters count towards requirement j
};

// One step of a password, from a state to the next: `weight` table entries
// lead there. Within the cell the entries are the eligible characters in
// order, each `weight / eligible` times; a repeat is the previous character
// once more.
struct Transition {
    std::uint32_t weight = 0;
    std::uint16_t to = 0;  // below StringModel::kMaxStates
    std::uint8_t cell = 0;
    bool repeat = false;
};

// The request as a finite automaton over cells. A state is what the rest of
// a password depends on: how many characters each requirement still needs
// (each capped at 0) and, under a run limit, the last character's cell and
// its run. State 0 of the needs is "everything met".
class StringModel {
public:
    // The limits of what the model tracks: the states of the needs (the
    // product over requirements of count + 1), the required characters in
    // all, and the states with their runs. The work of the counts over it is
    // bounded apart (AnalysisWork, and the engine's choice of method).
    static constexpr std::size_t kMaxNeedStates = 1024;
    static constexpr std::uint32_t kMaxRequiredCharacters = 64;
    static constexpr std::size_t kMaxStates = 1 << 16;  // a Transition's `to` holds them

    // The request must fit (Fits) and its length be at least 1.
    explicit StringModel(const StringRequest& request);

    // The first of those limits that the request, its requirements
    // simplified, passes, or None when it fits them all.
    enum class Limit { None, RequiredCharacters, NeedStates, States };
    static Limit LimitPassed(const StringRequest& request);
    static bool Fits(const StringRequest& request) { return LimitPassed(request) == Limit::None; }

    // Whether no password of the request's length can meet its
    // requirements, by a bound that needs no model: a requirement asks more
    // of its characters than the positions whose table holds one, or
    // requirements that share no character ask more in all than the length.
    // Sound but not complete (the model's counts settle the rest); checked
    // before the limits, so that a conflict is named as one at any size.
    static bool NeverMet(const StringRequest& request);

    // The requirements that matter: one per set of characters, with the
    // largest count asked of it, and none that another implies (a subset
    // asked for as many or more).
    static std::vector<Requirement> Simplified(std::vector<Requirement> requirements);

    // The request as modelled, with its requirements simplified.
    const StringRequest& Request() const { return request_; }
    // Whether every character weighs the same in both tables, so that every
    // conforming password is equally likely.
    bool Uniform() const { return uniform_; }
    const std::vector<Cell>& Cells() const { return cells_; }
    std::size_t StateCount() const { return stateCount_; }
    std::size_t NeedStates() const { return needStates_; }
    // The later positions' transitions of the states a password reaches,
    // together and from state s. The model counts them but does not store
    // them: StringTransitions does, for the sums and counts that walk them.
    std::size_t TransitionCount() const { return transitionCount_; }
    std::size_t TransitionCountFrom(std::size_t s) const
    {
        if (fewestToReach_[s] == kNever) {
            return 0;
        }
        const std::size_t at = s % runStates_;
        return runsAfter_[lastOf_[at]] + (Lengthens(lastOf_[at], runOf_[at]) ? 1 : 0);
    }
    // The run limit in force, 0 for none (a limit of the length or more is none).
    std::uint32_t MaxConsecutive() const { return maxConsecutive_; }

    // Whether every requirement is met in state s.
    bool Accepting(std::size_t s) const { return s / runStates_ == 0; }
    // The needs of state s, as an index below NeedStates().
    std::size_t NeedOf(std::size_t s) const { return s / runStates_; }

    // The state after a character of `cell` in state s (`repeat`: the same
    // character as the last), or kBroken when that breaks the run limit.
    static constexpr std::size_t kBroken = SIZE_MAX;
    std::size_t After(std::size_t s, std::size_t cell, bool repeat) const
    {
        const std::size_t need = needAfter_[NeedOf(s) * cells_.size() + cell];
        if (maxConsecutive_ == 0) {
            return need;
        }
        const std::size_t run = repeat ? s % maxConsecutive_ + 2 : 1;
        return run > maxConsecutive_ ? kBroken
                                     : StateOf(need, cell, static_cast<std::uint32_t>(run));
    }
    // The state after the first character, of `cell`.
    std::size_t AfterFirst(std::size_t cell) const
    {
        return StateOf(needAfter_[(needStates_ - 1) * cells_.size() + cell], cell, 1);
    }
    // The cell of character c; Cells().size() when no table holds it.
    std::size_t CellOf(char c) const
    {
        return cellOf_[static_cast<unsigned char>(c) % kAsciiLimit];
    }

    // The fewest further characters that meet every requirement from the
    // needs `need` (NeedOf), runs aside: a state whose remaining positions
    // are fewer lies on the way to no password.
    std::uint32_t FewestToMeet(std::size_t need) const { return fewestToMeet_[need]; }
    // The fewest characters from before the password that reach state s, or
    // kNever: after fewer, no password is in state s.
    static constexpr std::uint32_t kNever = UINT32_MAX;
    std::uint32_t FewestToReach(std::size_t s) const { return fewestToReach_[s]; }
    // Whether a password of the request's length can be in state s after
    // `placed` characters on its way to conforming. Sums over the automaton
    // skip the rest: their counts are 0 or never asked for.
    bool Live(std::size_t s, std::uint32_t placed) const
    {
        return fewestToReach_[s] <= placed && fewestToMeet_[NeedOf(s)] <= request_.length - placed;
    }

    // The total of a table's weights: entries of `first` or of `later`.
    std::uint32_t FirstEntries() const { return firstEntries_; }
    std::uint32_t LaterEntries() const { return laterEntries_; }

    // The transitions from state s, (need, last cell, run), each passed to
    // sink(t): a different character of any cell starts a run of 1, the same
    // character again lengthens the run while the limit allows. Without a
    // limit the last cell plays no part.
    template <typename Sink>
    void ForEachTransition(std::size_t s, Sink&& sink) const
    {
        const std::size_t need = NeedOf(s);
        const std::size_t last = lastOf_[s % runStates_];
        const std::uint32_t run = runOf_[s % runStates_];
        for (std::size_t d = 0; d < cells_.size(); ++d) {
            const Cell& cell = cells_[d];
            if (StartsRun(d, last)) {
                const auto others =
                    static_cast<std::uint32_t>(cell.chars.size() - (d == last ? 1 : 0));
                sink(Transition{
                    cell.laterWeight * others,
                    static_cast<std::uint16_t>(StateOf(needAfter_[need * cells_.size() + d], d, 1)),
                    static_cast<std::uint8_t>(d), false});
            }
        }
        if (Lengthens(last, run)) {
            sink(Transition{cells_[last].laterWeight,
                            static_cast<std::uint16_t>(
                                StateOf(needAfter_[need * cells_.size() + last], last, run + 1)),
                            static_cast<std::uint8_t>(last), true});
        }
    }
    // The first position's transitions, from every digit at its full count.
    template <typename Sink>
    void ForEachStart(Sink&& sink) const
    {
        const std::size_t start = needStates_ - 1;
        for (std::size_t d = 0; d < cells_.size(); ++d) {
            const Cell& cell = cells_[d];
            if (cell.firstWeight > 0) {
                sink(Transition{cell.firstWeight * static_cast<std::uint32_t>(cell.chars.size()),
                                static_cast<std::uint16_t>(
                                    StateOf(needAfter_[start * cells_.size() + d], d, 1)),
                                static_cast<std::uint8_t>(d), false});
            }
        }
    }

private:
    // Whether a later character of cell d can follow one of cell `last`
    // (cells_.size() for none) as a new run: the later table holds the cell,
    // and a character of it other than the last one.
    bool StartsRun(std::size_t d, std::size_t last) const
    {
        return cells_[d].laterWeight > 0 && cells_[d].chars.size() > (d == last ? 1u : 0u);
    }
    // Whether the last character, of cell `last` in a run of `run`, can come
    // again.
    bool Lengthens(std::size_t last, std::uint32_t run) const
    {
        return maxConsecutive_ > 0 && run < maxConsecutive_ && cells_[last].laterWeight > 0;
    }
    std::size_t NextNeed(std::size_t need, std::uint32_t requirements) const;
    std::size_t StateOf(std::size_t need, std::size_t cell, std::uint32_t run) const
    {
        return need * runStates_ + (maxConsecutive_ > 0 ? cell * maxConsecutive_ + (run - 1) : 0);
    }
    void FindReachable();
    void FindFewestToMeet();

    StringRequest request_;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> radix_;  // per requirement: count + 1
    std::vector<std::size_t> place_;    // per requirement: the product of the radixes before it
    std::size_t needStates_ = 1;
    std::uint32_t maxConsecutive_ = 0;  // 0 when runs are not limited
    std::size_t runStates_ = 1;         // cells x run lengths under a limit, else 1
    std::size_t stateCount_ = 0;
    // Of each state within its need (s % runStates_): the last cell
    // (cells_.size() without a run limit) and its run (0 without).
    std::vector<std::uint32_t> lastOf_;
    std::vector<std::uint32_t> runOf_;
    // Per last cell, or none, the new runs that may follow.
    std::vector<std::uint32_t> runsAfter_;
    std::size_t transitionCount_ = 0;  // of the states reached
    std::uint32_t firstEntries_ = 0;
    std::uint32_t laterEntries_ = 0;
    bool uniform_ = true;
    std::vector<std::uint32_t> needAfter_;  // per need and cell
    std::array<std::size_t, kAsciiLimit> cellOf_{};
    std::vector<std::uint32_t> fewestToMeet_;   // per need
    std::vector<std::uint32_t> fewestToReach_;  // per state
};

}  // namespace tarvolin
