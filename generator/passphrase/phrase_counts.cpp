#include "generator/passphrase/phrase_counts.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>
#include <span>

#include "generator/engine/cost_model.h"
#include "generator/engine/rank_steps.h"

namespace tarvolin {

namespace {

std::uint32_t WeightBits(const TokenHalf& half)
{
    return static_cast<std::uint32_t>(std::bit_width(half.tokens.size()));
}

// The bands: the lengths a prefix can have that some completion still
// accepts, as far as the shortest and longest tokens tell.
std::vector<std::pair<std::int64_t, std::int64_t>> Bands(const PhraseModel& shape)
{
    const std::size_t positions = 2 * std::size_t{shape.wordCount} - 1;
    const auto half = [&](std::size_t j) -> const TokenHalf& {
        return j % 2 == 0 ? *shape.words : *shape.separators;
    };
    std::vector<std::pair<std::int64_t, std::int64_t>> bands(positions + 1, {0, 0});
    if (!shape.length.tracked) {
        return bands;
    }
    const auto cap = static_cast<std::int64_t>(shape.length.cap);
    for (std::size_t j = 0; j < positions; ++j) {
        bands[j + 1] = {std::min(bands[j].first + half(j).minLength, cap),
                        std::min(bands[j].second + half(j).maxLength, cap)};
    }
    std::int64_t shortest = 0;
    std::int64_t longest = 0;
    for (std::size_t j = positions + 1; j-- > 0;) {
        if (j < positions) {
            shortest += half(j).minLength;
            longest += half(j).maxLength;
        }
        if (shape.length.hasMax) {
            bands[j].second = std::min(bands[j].second, cap - shortest);
        }
        bands[j].first = std::max(bands[j].first, std::int64_t{shape.length.min} - longest);
    }
    return bands;
}

}  // namespace

std::int64_t PhraseCounts::Index(std::size_t position, std::int64_t length, std::uint32_t need,
                                 std::int32_t run) const
{
    const Band& band = bands_[position];
    if (band.empty || length < band.lo || length > band.hi) {
        return -1;
    }
    return ((length - band.lo) * std::int64_t{shape_.needStates} + need) * shape_.runStates + run;
}

std::uint64_t PhraseCounts::Estimate(const PhraseModel& shape, std::size_t endBits)
{
    // A sum adds a block per state: as many as the blocks of a half, found
    // where they are few enough to find, else as many as its classes.
    const auto movesOf = [&shape](const TokenHalf& half) {
        const std::uint64_t classes = SaturatingMultiply(
            SaturatingMultiply(half.classes.size(), shape.needStates), shape.runStates);
        return classes > kMaxCountedBlocks
                   ? classes
                   : BlocksOf(half, shape, TableGrouping(shape), false).count;
    };
    return EstimateWith(
        shape, {movesOf(*shape.words), shape.wordCount > 1 ? movesOf(*shape.separators) : 0},
        endBits);
}

std::uint64_t PhraseCounts::EstimateWith(const PhraseModel& shape,
                                         const std::array<std::uint64_t, 2>& moves,
                                         std::size_t endBits)
{
    const auto bands = Bands(shape);
    std::uint64_t bits = endBits;
    // In 32nds of an operation: a move costs a limb for every 32 bits of
    // its count, and one more.
    constexpr std::uint64_t kBits = kLimbBits;
    std::uint64_t thirtySeconds = 0;
    for (std::size_t j = bands.size() - 1; j-- > 0;) {
        const TokenHalf& half = j % 2 == 0 ? *shape.words : *shape.separators;
        const auto width = static_cast<std::uint64_t>(
            std::max<std::int64_t>(bands[j].second - bands[j].first + 1, 0));
        thirtySeconds = SaturatingAdd(
            thirtySeconds,
            SaturatingMultiply(SaturatingMultiply(width, moves[j % 2]), bits + kBits));
        bits += WeightBits(half);
    }
    return thirtySeconds / kBits + (thirtySeconds % kBits != 0 ? 1 : 0);
}

PhraseCounts::PhraseCounts(const PhraseModel& shape, std::vector<BigCount> ends) : shape_(shape)
{
    assert(shape.wordCount >= 1);
    assert((ends.empty() || (!shape.needsAreSets && ends.size() == shape.needStates)) &&
           "a sequence goes on from every state of its required counts");
    std::size_t endBits = 0;
    for (const BigCount& n : ends) {
        endBits = std::max(endBits, BitLength(n));
    }
    std::vector<std::uint32_t> row = LayOut(endBits);
    MarkAccepted(ends);
    FindBlocks();
    SumBackwards(row);
    std::vector<std::uint32_t> out(limbs_[0] + 1);
    std::vector<std::uint32_t> minus(limbs_[0] + 1);
    const ConstLimbs total = Count(0, 0, 0, 0, out, minus);
    total_.assign(total.begin(), total.end());
    // The sum's spare limb is zero once the subtraction is done.
    Trim(total_, limbs_[0]);
}

std::vector<std::uint32_t> PhraseCounts::LayOut(std::size_t endBits)
{
    const std::size_t positions = Positions();
    const auto bands = Bands(shape_);
    bands_.resize(positions + 1);
    limbs_.assign(positions + 1, 1);
    base_.assign(positions + 1, 0);
    std::size_t bits = endBits;
    for (std::size_t j = positions + 1; j-- > 0;) {
        if (j < positions) {
            bits += WeightBits(HalfAt(j));
        }
        limbs_[j] = bits / kLimbBits + 1;
        const auto [lo, hi] = bands[j];
        bands_[j] = lo > hi ? Band{0, 0, true}
                            : Band{static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi)};
    }
    std::size_t size = 0;
    // The one row before a separator that the sums read, reused.
    std::size_t rowSize = 1;
    for (std::size_t j = 0; j <= positions; ++j) {
        base_[j] = size;
        const Band& band = bands_[j];
        const std::size_t states =
            band.empty ? 0
                       : std::size_t{band.hi - band.lo + 1} * shape_.needStates * shape_.runStates;
        size += Kept(j) ? states * limbs_[j] : 0;
        rowSize = Kept(j) ? rowSize : std::max(rowSize, states * limbs_[j]);
    }
    // From the allocator's zeroed pages: a large table is then not written
    // twice, once to clear it and once to fill it.
    arena_.reset(
        static_cast<std::uint32_t*>(std::calloc(size == 0 ? 1 : size, sizeof(std::uint32_t))));
    if (!arena_) {
        throw std::bad_alloc();
    }
    return std::vector<std::uint32_t>(rowSize, 0);
}

// The last position: accepted once every count is met and the length has
// reached its minimum; going on, as many ways from each state as its end.
void PhraseCounts::MarkAccepted(const std::vector<BigCount>& ends)
{
    const std::size_t positions = Positions();
    const Band& last = bands_[positions];
    assert((ends.empty() || shape_.runStates == 1) && "a sequence goes on with no run");
    for (std::uint32_t length = last.lo; !last.empty && length <= last.hi; ++length) {
        if (shape_.length.tracked && length < shape_.length.min) {
            continue;
        }
        if (!ends.empty()) {
            for (std::uint32_t need = 0; need < shape_.needStates; ++need) {
                const auto at = static_cast<std::size_t>(Index(positions, length, need, 0));
                std::copy(ends[need].begin(), ends[need].end(),
                          arena_.get() + base_[positions] + at * limbs_[positions]);
            }
            continue;
        }
        // As sets, every S is met by the empty completion: it meets none.
        for (std::uint32_t need = shape_.needsAreSets ? 0 : shape_.needStates - 1;
             need < shape_.needStates; ++need) {
            for (std::uint32_t run = 0; run < shape_.runStates; ++run) {
                const auto at = static_cast<std::size_t>(
                    Index(positions, length, need, static_cast<std::int32_t>(run)));
                arena_[base_[positions] + at * limbs_[positions]] = 1;
            }
        }
    }
}

void PhraseCounts::FindBlocks()
{
    const std::size_t halves = shape_.wordCount > 1 ? 2 : 1;
    for (std::size_t h = 0; h < halves; ++h) {
        blocks_[h] = BlocksOf(HalfAt(h), shape_, Grouping::InOrder, true);
        tableBlocks_[h] = BlocksOf(HalfAt(h), shape_, TableGrouping(shape_), true);
    }
}

// Every position's counts from the next one's, from the end back.
void PhraseCounts::SumBackwards(std::vector<std::uint32_t>& row)
{
    const std::size_t runs = shape_.runStates;
    // As sets, a table of S that no token of a half can stay in is zero
    // from there back to the start: it is left as allocated, not summed.
    std::vector<char> zero(shape_.needStates, bands_[Positions()].empty ? 1 : 0);
    std::vector<std::uint64_t> wide(limbs_[0], 0);
    for (std::size_t j = Positions(); j-- > 0;) {
        const Band& band = bands_[j];
        if (band.empty || bands_[j + 1].empty) {
            std::fill(zero.begin(), zero.end(), 1);
            continue;
        }
        // Before a separator, into the row; before a word, from it.
        std::uint32_t* const here = Kept(j) ? arena_.get() + base_[j] : row.data();
        const std::uint32_t* const there = Kept(j + 1) ? arena_.get() + base_[j + 1] : row.data();
        if (!Kept(j)) {
            std::fill(row.begin(), row.end(), 0);
        }
        const Blocks& blocks = TableBlocks(j % 2);
        for (std::uint32_t need = 0; need < shape_.needStates; ++need) {
            const bool none = blocks.start[need * runs] == blocks.start[(need + 1) * runs];
            zero[need] = shape_.needsAreSets && (zero[need] != 0 || none) ? 1 : 0;
        }
        for (std::uint32_t length = band.lo; length <= band.hi; ++length) {
            for (std::uint32_t need = 0; need < shape_.needStates; ++need) {
                for (std::size_t run = 0; run < runs && zero[need] == 0; ++run) {
                    SumState(j, length, need * runs + run, here, there, wide);
                }
            }
        }
    }
}

// The count of one state at position j: the next position's counts that
// its blocks lead to, each times its weight. The sum stays in the cache
// while every block adds to it, gathered limb by limb in 64 bits with no
// carry between limbs, which the compiler can vectorize; its carries are
// settled once at the end.
void PhraseCounts::SumState(std::size_t j, std::uint32_t length, std::size_t state,
                            std::uint32_t* here, const std::uint32_t* there,
                            std::vector<std::uint64_t>& wide) const
{
    const Band& band = bands_[j];
    const Band& next = bands_[j + 1];
    const std::size_t limbs = limbs_[j];
    const std::size_t nextLimbs = limbs_[j + 1];
    const std::size_t runs = shape_.runStates;
    const std::size_t perLength = std::size_t{shape_.needStates} * runs;
    const Blocks& blocks = TableBlocks(j % 2);
    GatheredSum sum(Limbs(here + ((length - band.lo) * perLength + state) * limbs, limbs),
                    std::span(wide.data(), nextLimbs));
    for (std::uint32_t k = blocks.start[state]; k < blocks.start[state + 1]; ++k) {
        const Block& m = blocks.blocks[k];
        const std::int64_t after = shape_.length.After(length, m.length);
        if (after < next.lo || after > next.hi) {
            continue;
        }
        const std::size_t to = static_cast<std::size_t>(after - next.lo) * perLength +
                               std::size_t{m.need} * runs + static_cast<std::size_t>(m.run);
        sum.Add(ConstLimbs(there + to * nextLimbs, nextLimbs), m.weight);
    }
    sum.Settle();
}

ConstLimbs PhraseCounts::Count(std::size_t position, std::int64_t length, std::uint32_t need,
                               std::int32_t run, Limbs out, Limbs minus) const
{
    if (!shape_.needsAreSets) {
        const std::int64_t at = Index(position, length, need, run);
        if (at < 0) {
            return out.first(0);
        }
        if (Kept(position)) {
            return Stored(position, static_cast<std::size_t>(at));
        }
        // One way across the gap, as joined words have: the count after it,
        // read where it is stored.
        const Blocks& gap = TableBlocks(1);
        const std::size_t state =
            std::size_t{need} * shape_.runStates + static_cast<std::size_t>(run);
        if (gap.start[state + 1] == gap.start[state] + 1 &&
            gap.blocks[gap.start[state]].weight == 1) {
            const Block& m = gap.blocks[gap.start[state]];
            const std::int64_t after =
                shape_.length.After(static_cast<std::uint32_t>(length), m.length);
            const std::int64_t next = after < 0 ? -1 : Index(position + 1, after, m.need, m.run);
            return next < 0 ? out.first(0) : Stored(position + 1, static_cast<std::size_t>(next));
        }
        out = out.first(limbs_[position] + 1);
        std::fill(out.begin(), out.end(), 0);
        AddSeparatorState(out, position, static_cast<std::uint32_t>(length), need,
                          static_cast<std::size_t>(run));
        return out;
    }
    const std::uint32_t lacking = (shape_.needStates - 1) & ~need;
    out = out.first(limbs_[position] + 1);
    AlternatingSum(
        lacking, out, minus.first(limbs_[position] + 1), [&](std::uint32_t set, Limbs sum) {
            if (!Kept(position)) {
                if (Index(position, length, set, run) >= 0) {
                    AddSeparatorState(sum, position, static_cast<std::uint32_t>(length), set,
                                      static_cast<std::size_t>(run));
                }
            } else if (const std::int64_t at = Index(position, length, set, run); at >= 0) {
                AddMultiple(sum, Stored(position, static_cast<std::size_t>(at)), 1);
            }
        });
    return out;
}

void PhraseCounts::AddSeparatorState(Limbs sum, std::size_t position, std::uint32_t length,
                                     std::uint32_t need, std::size_t run) const
{
    const Blocks& blocks = TableBlocks(1);
    const std::size_t state = std::size_t{need} * shape_.runStates + run;
    for (std::uint32_t k = blocks.start[state]; k < blocks.start[state + 1]; ++k) {
        const Block& m = blocks.blocks[k];
        const std::int64_t after = shape_.length.After(length, m.length);
        if (after < 0) {
            continue;
        }
        if (const std::int64_t at = Index(position + 1, after, m.need, m.run); at >= 0) {
            AddMultiple(sum, Stored(position + 1, static_cast<std::size_t>(at)), m.weight);
        }
    }
}

PhraseCounts::Blocks PhraseCounts::BlocksOf(const TokenHalf& half, const PhraseModel& shape,
                                            Grouping grouping, bool store)
{
    const bool asSets = grouping == Grouping::AsSets;
    Blocks b;
    // Per state, each class's block found by open addressing on where it
    // leads; a slot is taken only if stamped with the state, so that the
    // table is never cleared.
    const std::size_t slots = std::bit_ceil(2 * half.classes.size() + 1);
    struct Slot {
        std::uint64_t stamp = 0;
        std::uint64_t key = 0;
        std::uint32_t block = 0;
    };
    std::vector<Slot> table(slots);
    std::uint64_t stamp = 0;
    for (std::uint32_t need = 0; need < shape.needStates; ++need) {
        for (std::uint32_t run = 0; run < shape.runStates; ++run) {
            ++stamp;
            if (store) {
                b.start.push_back(static_cast<std::uint32_t>(b.blocks.size()));
            }
            for (std::uint32_t k = 0; k < half.classes.size(); ++k) {
                const TokenClass& c = half.classes[k];
                // As sets, `need` is S: a class that meets any of S has no
                // place in its table, and the others stay in it.
                const std::uint32_t to = asSets ? need : c.needNext[need];
                if (c.runNext[run] < 0 || (asSets && (c.needNext[0] & need) != 0)) {
                    continue;
                }
                // A length that no rule counts tells no classes apart. The
                // estimate counts them apart all the same: a bound above the
                // blocks, and what the cost model's figure is measured on.
                const std::uint32_t length = shape.length.tracked || !store ? c.length : 0;
                const std::uint64_t key = (std::uint64_t{length} << 48) ^
                                          (std::uint64_t{to} << 20) ^
                                          static_cast<std::uint64_t>(c.runNext[run]);
                std::size_t at =
                    static_cast<std::size_t>(key * 0x9E3779B97F4A7C15u >> 32) & (slots - 1);
                while (table[at].stamp == stamp && table[at].key != key) {
                    at = (at + 1) & (slots - 1);
                }
                // In order, a class joins only the block just before it.
                if (grouping == Grouping::InOrder && table[at].stamp == stamp &&
                    table[at].block + 1 != b.count) {
                    table[at].stamp = 0;
                }
                if (table[at].stamp != stamp) {
                    table[at] = {stamp, key, static_cast<std::uint32_t>(b.count)};
                    ++b.count;
                    if (store) {
                        b.blocks.push_back({length, to, c.runNext[run], 0, k});
                    }
                }
                if (store) {
                    b.blocks[table[at].block].weight +=
                        static_cast<std::uint32_t>(c.members.size());
                }
            }
        }
    }
    if (store) {
        b.start.push_back(static_cast<std::uint32_t>(b.blocks.size()));
    }
    return b;
}

BigCount PhraseCounts::CountFrom(std::uint32_t need) const
{
    std::vector<std::uint32_t> out(limbs_[0] + 1);
    std::vector<std::uint32_t> minus(limbs_[0] + 1);
    const ConstLimbs count = Count(0, 0, need, 0, out, minus);
    BigCount n(count.begin(), count.end());
    Trim(n);
    return n;
}

std::uint32_t PhraseCounts::Unrank(Limbs rank, Limbs scratch, std::vector<std::uint32_t>& tokens,
                                   std::uint32_t need) const
{
    tokens.clear();
    std::int64_t length = 0;
    std::int32_t run = 0;
    const std::size_t part = scratch.size() / 3;
    for (std::size_t j = 0; j + 1 < bands_.size(); ++j) {
        const Blocks& b = blocks_[j % 2];
        const std::size_t state =
            std::size_t{need} * shape_.runStates + static_cast<std::size_t>(run);
        bool placed = false;
        for (std::uint32_t k = b.start[state]; k < b.start[state + 1] && !placed; ++k) {
            const Block& block = b.blocks[k];
            const std::int64_t after =
                shape_.length.After(static_cast<std::uint32_t>(length), block.length);
            if (after < 0) {
                continue;
            }
            const ConstLimbs count = Count(j + 1, after, block.need, block.run,
                                           scratch.subspan(part, part), scratch.subspan(2 * part));
            if (count.empty()) {
                continue;
            }
            std::optional<std::uint32_t> q =
                TakeFromBlock(rank, count, block.weight, scratch.first(count.size() + 1));
            if (!q) {
                continue;
            }
            // The token q falls on, among the block's classes in turn: those
            // from its first on that this run state lets through.
            for (std::uint32_t i = block.firstClass;; ++i) {
                const TokenClass& c = HalfAt(j).classes[i];
                if (c.runNext[static_cast<std::size_t>(run)] < 0) {
                    continue;
                }
                if (*q < c.members.size()) {
                    tokens.push_back(c.members[*q]);
                    break;
                }
                *q -= static_cast<std::uint32_t>(c.members.size());
            }
            length = after;
            need = block.need;
            run = block.run;
            placed = true;
        }
        assert(placed && "the rank lies below the count of its state");
        (void)placed;
    }
    return need;
}

}  // namespace tarvolin
