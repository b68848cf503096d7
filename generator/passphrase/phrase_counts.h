#pragma once

// The exact counts of a passphrase's token sequences, and their unranking.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "generator/engine/big_uint.h"
#include "generator/passphrase/phrase_totals.h"
#include "generator/passphrase/phrase_model.h"

namespace tarvolin {

// The exact number of accepted token sequences of a passphrase of
// shape.wordCount words, for every state after every token: how many ways
// complete it from there. A sequence is word, separator, word, ..., word; a
// state is the length so far (within the band that can still be accepted),
// the required counts and the run. Unranking walks the counts.
//
// When the requirements are sets, the table holds instead, for each set S
// of requirements, the completions whose tokens meet none of S, ignoring the
// rest: those are tables of the length and run alone, with the classes that
// differ only in what they meet merged, far fewer moves. A state's count is
// then the alternating sum over the sets S of the requirements it still
// lacks (inclusion-exclusion), taken where unranking reads it.
//
// A sequence may also go on into another one: then each state of the
// required counts at its end completes in `ends[state]` ways (the other
// sequence's count from there) rather than once at the last state alone.
class PhraseCounts {
public:
    explicit PhraseCounts(const PhraseModel& shape, std::vector<BigCount> ends = {});

    // Limb operations the counts would take, to refuse them before building;
    // `endBits` the bits of the largest of the ends.
    static std::uint64_t Estimate(const PhraseModel& shape, std::size_t endBits = 0);
    // The same for halves that move `moves` ways from all the states of a
    // position, the words' then the separators': what a bound on them bounds.
    static std::uint64_t EstimateWith(const PhraseModel& shape,
                                      const std::array<std::uint64_t, 2>& moves,
                                      std::size_t endBits = 0);

    ConstLimbs Total() const { return total_; }
    // The count of the sequences from the state `need` of the required
    // counts at the start.
    BigCount CountFrom(std::uint32_t need) const;

    // The token indices of the sequence of rank `rank` (below the count
    // from `need`) into `tokens`, one per position; returns the state of the
    // required counts at its end. `rank` is left as the rank among that
    // end's ways, `scratch` holds ScratchLimbs() limbs.
    std::uint32_t Unrank(Limbs rank, Limbs scratch, std::vector<std::uint32_t>& tokens,
                         std::uint32_t need = 0) const;
    std::size_t ScratchLimbs() const { return limbs_.empty() ? 4 : 3 * (limbs_[0] + 2); }

private:
    struct Band {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        bool empty = false;
    };
    // The steps of the constructor.
    std::vector<std::uint32_t> LayOut(std::size_t endBits);
    void MarkAccepted(const std::vector<BigCount>& ends);
    void FindBlocks();
    void SumBackwards(std::vector<std::uint32_t>& row);
    void SumState(std::size_t j, std::uint32_t length, std::size_t state, std::uint32_t* here,
                  const std::uint32_t* there, std::vector<std::uint64_t>& wide) const;

    // The tokens of a passphrase, words and separators in turn.
    std::size_t Positions() const { return 2 * std::size_t{shape_.wordCount} - 1; }
    const TokenHalf& HalfAt(std::size_t position) const
    {
        return position % 2 == 0 ? *shape_.words : *shape_.separators;
    }
    // The index of a state at `position`, or -1 outside its band.
    std::int64_t Index(std::size_t position, std::int64_t length, std::uint32_t need,
                       std::int32_t run) const;
    ConstLimbs Stored(std::size_t position, std::size_t index) const
    {
        return {arena_.get() + base_[position] + index * limbs_[position], limbs_[position]};
    }
    // The count of a state into `out` (limbs_[position] + 1 limbs, `minus`
    // as many), or straight from the table.
    ConstLimbs Count(std::size_t position, std::int64_t length, std::uint32_t need,
                     std::int32_t run, Limbs out, Limbs minus) const;

    // A state before a separator is not stored: it is summed from the
    // states after the separators, when it is read.
    bool Kept(std::size_t position) const
    {
        return position % 2 == 0 || position + 1 == bands_.size();
    }
    // sum += the count of a state before a separator, from the next ones,
    // `weight` times each.
    void AddSeparatorState(Limbs sum, std::size_t position, std::uint32_t length,
                           std::uint32_t need, std::size_t run) const;

    // What unranking reads of a half: from each state of the counts and the
    // run, the classes that lead to one state taken as one block of their
    // tokens, so that it multiplies once a block rather than once a class.
    struct Block {
        std::uint32_t length;
        std::uint32_t need;
        std::int32_t run;
        std::uint32_t weight;
        // Its first class; in order, the others follow it among the classes
        // that the state lets through.
        std::uint32_t firstClass;
    };
    struct Blocks {
        std::vector<std::uint32_t> start;  // per state, its first block; one past the last
        std::vector<Block> blocks;
        std::uint64_t count = 0;  // of the blocks, over the states
    };
    // As sets, a table's blocks are those of the classes that meet none of
    // its S, and they stay in it.
    // How a state's classes are taken into blocks: for the table's sums,
    // all that lead to one state at once (as sets, of those that meet none
    // of its S); for unranking, only classes next to each other in their
    // order, so that a rank names the same tokens as one class at a time
    // would and a seeded run gives what it gave.
    enum class Grouping { ByState, AsSets, InOrder };
    // The blocks, or with `store` false their number alone (for the estimate).
    static Blocks BlocksOf(const TokenHalf& half, const PhraseModel& shape, Grouping grouping,
                           bool store);
    static Grouping TableGrouping(const PhraseModel& shape)
    {
        return shape.needsAreSets ? Grouping::AsSets : Grouping::ByState;
    }
    // Beyond this many classes over the states, a half's blocks are not
    // found to cost its table: the classes alone put it past any bound.
    static constexpr std::uint64_t kMaxCountedBlocks = std::uint64_t{1} << 22;
    const Blocks& TableBlocks(std::size_t half) const { return tableBlocks_[half]; }

    PhraseModel shape_;
    std::array<Blocks, 2> blocks_;       // unranking's: the words', the separators'
    std::array<Blocks, 2> tableBlocks_;  // the sums'
    std::vector<Band> bands_;
    std::vector<std::size_t> limbs_;
    std::vector<std::size_t> base_;
    struct Free {
        void operator()(std::uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<std::uint32_t[], Free> arena_;
    std::vector<std::uint32_t> total_;
};

}  // namespace tarvolin
