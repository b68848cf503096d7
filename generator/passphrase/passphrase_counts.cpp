#include "generator/passphrase/passphrase_counts.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <new>
#include <span>

namespace tarvolin {

namespace {

std::uint32_t WeightBits(const TokenHalf& half)
{
    return static_cast<std::uint32_t>(std::bit_width(half.tokens.size()));
}

// The largest q below `bound` with q * count <= rank, rank below bound * count.
std::uint32_t LargestMultiple(ConstLimbs rank, ConstLimbs count, std::uint32_t bound, Limbs product)
{
    std::uint32_t low = 0;
    std::uint32_t high = bound - 1;
    while (low < high) {
        const std::uint32_t mid = high - (high - low) / 2;
        SetMultiple(product, count, mid);
        if (Compare(product, rank) > 0) {
            high = mid - 1;
        } else {
            low = mid;
        }
    }
    return low;
}

// Weights that a 64-bit limb gathers before it is settled: a limb times a
// weight is below 2^32 times the weight, so weights summing to 2^31 (or one
// weight alone, below 2^32) cannot overflow it.
constexpr std::uint64_t kMaxWideWeight = std::uint64_t{1} << 31;

// sum += wide, the limbs of `wide` each up to 2^63, carried into `sum`;
// `wide` is cleared.
void Settle(Limbs sum, std::span<std::uint64_t> wide)
{
    std::uint64_t carry = 0;
    std::size_t i = 0;
    for (; i < wide.size(); ++i) {
        const std::uint64_t low = (wide[i] & 0xFFFFFFFFu) + sum[i] + (carry & 0xFFFFFFFFu);
        carry = (wide[i] >> kLimbBits) + (carry >> kLimbBits) + (low >> kLimbBits);
        sum[i] = static_cast<std::uint32_t>(low);
        wide[i] = 0;
    }
    for (; carry != 0; ++i) {
        assert(i < sum.size() && "the sum's limbs must hold the result");
        carry += sum[i];
        sum[i] = static_cast<std::uint32_t>(carry);
        carry >>= kLimbBits;
    }
}

// The bands: the lengths a prefix can have that some completion still
// accepts, as far as the shortest and longest tokens tell.
std::vector<std::pair<std::int64_t, std::int64_t>> Bands(const PhraseShape& shape)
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

double PhraseCounts::Estimate(const PhraseShape& shape)
{
    const auto bands = Bands(shape);
    double bits = 0;
    double operations = 0;
    for (std::size_t j = bands.size() - 1; j-- > 0;) {
        const TokenHalf& half = j % 2 == 0 ? *shape.words : *shape.separators;
        const double width =
            static_cast<double>(std::max<std::int64_t>(bands[j].second - bands[j].first + 1, 0));
        operations += width * shape.needStates * shape.runStates *
                      static_cast<double>(half.classes.size()) * (bits / 32 + 1);
        bits += WeightBits(half);
    }
    return operations;
}

PhraseCounts::PhraseCounts(const PhraseShape& shape) : shape_(shape)
{
    assert(shape.wordCount >= 1);
    const std::size_t positions = 2 * std::size_t{shape.wordCount} - 1;
    const auto bands = Bands(shape);
    bands_.resize(positions + 1);
    limbs_.assign(positions + 1, 1);
    base_.assign(positions + 1, 0);
    std::uint32_t bits = 0;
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
    std::vector<std::size_t> states(positions + 1, 0);
    for (std::size_t j = 0; j <= positions; ++j) {
        base_[j] = size;
        const Band& band = bands_[j];
        states[j] = band.empty
                        ? 0
                        : std::size_t{band.hi - band.lo + 1} * shape.needStates * shape.runStates;
        size += Kept(j) ? states[j] * limbs_[j] : 0;
    }
    // The one row before a separator that the sums read, reused.
    std::size_t rowSize = 1;
    for (std::size_t j = 0; j <= positions; ++j) {
        rowSize = Kept(j) ? rowSize : std::max(rowSize, states[j] * limbs_[j]);
    }
    std::vector<std::uint32_t> row(rowSize, 0);
    // From the allocator's zeroed pages: a large table is then not written
    // twice, once to clear it and once to fill it.
    arena_.reset(
        static_cast<std::uint32_t*>(std::calloc(size == 0 ? 1 : size, sizeof(std::uint32_t))));
    if (!arena_) {
        throw std::bad_alloc();
    }
    const auto count = [this](std::size_t j, std::size_t index) {
        return Limbs(arena_.get() + base_[j] + index * limbs_[j], limbs_[j]);
    };
    // The last position: accepted once every count is met and the length
    // has reached its minimum.
    const Band& last = bands_[positions];
    for (std::uint32_t length = last.lo; !last.empty && length <= last.hi; ++length) {
        if (shape.length.tracked && length < shape.length.min) {
            continue;
        }
        // As sets, every S is met by the empty completion: it meets none.
        for (std::uint32_t need = shape.needsAreSets ? 0 : shape.needStates - 1;
             need < shape.needStates; ++need) {
            for (std::uint32_t run = 0; run < shape.runStates; ++run) {
                count(positions, static_cast<std::size_t>(Index(
                                     positions, length, need, static_cast<std::int32_t>(run))))[0] =
                    1;
            }
        }
    }
    // Per state of the counts, the classes that lead to the same place
    // taken as one, their weights added: once a requirement is met, the
    // classes that differ only in it part no more.
    const auto movesOf = [&shape](const TokenHalf& half) {
        std::vector<std::vector<Move>> moves(shape.needStates);
        for (std::uint32_t need = 0; need < shape.needStates; ++need) {
            for (const TokenClass& c : half.classes) {
                const auto weight = static_cast<std::uint32_t>(c.members.size());
                // As sets, `need` is S: a class that meets any of S has no
                // place in its table, and the others stay in it.
                const std::uint32_t to = shape.needsAreSets ? need : c.needNext[need];
                if (shape.needsAreSets && (c.needNext[0] & need) != 0) {
                    continue;
                }
                const auto same =
                    std::find_if(moves[need].begin(), moves[need].end(), [&](const Move& m) {
                        return m.length == c.length && m.need == to && *m.runNext == c.runNext;
                    });
                if (same != moves[need].end()) {
                    same->weight += weight;
                } else {
                    moves[need].push_back({c.length, to, &c.runNext, weight});
                }
            }
        }
        return moves;
    };
    const std::vector<std::vector<Move>> wordMoves = movesOf(*shape.words);
    separatorMoves_ =
        shape.wordCount > 1 ? movesOf(*shape.separators) : std::vector<std::vector<Move>>{};
    const std::vector<std::vector<Move>>& separatorMoves = separatorMoves_;
    // A state's sum stays in the cache while every class adds to it; the
    // counts it reads lie a few lengths on, close together.
    // Each state's sum is gathered limb by limb in 64 bits with no carry
    // between limbs, which the compiler can vectorize, and its carries are
    // settled once at the end.
    std::vector<std::uint64_t> wide(limbs_[0], 0);
    const std::size_t runs = shape.runStates;
    const std::size_t perLength = std::size_t{shape.needStates} * runs;
    // As sets, a table of S that no token of a half can stay in is zero
    // from there back to the start: it is left as allocated, not summed.
    std::vector<char> zero(shape.needStates, last.empty ? 1 : 0);
    for (std::size_t j = positions; j-- > 0;) {
        const Band& band = bands_[j];
        const Band& next = bands_[j + 1];
        if (band.empty || next.empty) {
            std::fill(zero.begin(), zero.end(), 1);
            continue;
        }
        const std::size_t limbs = limbs_[j];
        const std::size_t nextLimbs = limbs_[j + 1];
        // Before a separator, into the row; before a word, from it.
        std::uint32_t* const here = Kept(j) ? arena_.get() + base_[j] : row.data();
        const std::uint32_t* const there = Kept(j + 1) ? arena_.get() + base_[j + 1] : row.data();
        if (!Kept(j)) {
            std::fill(row.begin(), row.end(), 0);
        }
        const auto& moves = j % 2 == 0 ? wordMoves : separatorMoves;
        for (std::uint32_t need = 0; need < shape.needStates; ++need) {
            zero[need] = shape.needsAreSets && (zero[need] != 0 || moves[need].empty()) ? 1 : 0;
        }
        for (std::uint32_t length = band.lo; length <= band.hi; ++length) {
            const std::size_t from = (length - band.lo) * perLength;
            for (std::uint32_t need = 0; need < shape.needStates; ++need) {
                if (zero[need] != 0) {
                    continue;
                }
                for (std::size_t run = 0; run < runs; ++run) {
                    const Limbs sum(here + (from + need * runs + run) * limbs, limbs);
                    std::fill(wide.begin(), wide.begin() + nextLimbs, 0);
                    std::uint64_t weights = 0;
                    for (const Move& m : moves[need]) {
                        const std::int64_t after = shape.length.After(length, m.length);
                        const std::int32_t nextRun = (*m.runNext)[run];
                        if (after < next.lo || after > next.hi || nextRun < 0) {
                            continue;
                        }
                        if (weights + m.weight > kMaxWideWeight) {
                            Settle(sum, std::span(wide.data(), nextLimbs));
                            weights = 0;
                        }
                        weights += m.weight;
                        const std::size_t to =
                            static_cast<std::size_t>(after - next.lo) * perLength +
                            std::size_t{m.need} * runs + static_cast<std::size_t>(nextRun);
                        const std::uint32_t* const x = there + to * nextLimbs;
                        for (std::size_t i = 0; i < nextLimbs; ++i) {
                            wide[i] += std::uint64_t{x[i]} * m.weight;
                        }
                    }
                    Settle(sum, std::span(wide.data(), nextLimbs));
                }
            }
        }
    }
    std::vector<std::uint32_t> out(limbs_[0] + 1);
    std::vector<std::uint32_t> minus(limbs_[0] + 1);
    const ConstLimbs total = Count(0, 0, 0, 0, out, minus);
    total_.assign(total.begin(), total.end());
    // The sum's spare limb is zero once the subtraction is done.
    while (total_.size() > limbs_[0] && total_.back() == 0) {
        total_.pop_back();
    }
    if (total_.empty()) {
        total_.assign(1, 0);
    }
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
        out = out.first(limbs_[position] + 1);
        std::fill(out.begin(), out.end(), 0);
        AddSeparatorState(out, position, static_cast<std::uint32_t>(length), need,
                          static_cast<std::size_t>(run));
        return out;
    }
    const std::uint32_t lacking = (shape_.needStates - 1) & ~need;
    out = out.first(limbs_[position] + 1);
    minus = minus.first(limbs_[position] + 1);
    std::fill(out.begin(), out.end(), 0);
    std::fill(minus.begin(), minus.end(), 0);
    // Every subset S of what is lacking, the empty one included.
    for (std::uint32_t set = lacking;; set = (set - 1) & lacking) {
        const Limbs sum = std::popcount(set) % 2 == 0 ? out : minus;
        if (!Kept(position)) {
            if (Index(position, length, set, run) >= 0) {
                AddSeparatorState(sum, position, static_cast<std::uint32_t>(length), set,
                                  static_cast<std::size_t>(run));
            }
        } else if (const std::int64_t at = Index(position, length, set, run); at >= 0) {
            AddMultiple(sum, Stored(position, static_cast<std::size_t>(at)), 1);
        }
        if (set == 0) {
            break;
        }
    }
    Subtract(out, minus);
    return out;
}

void PhraseCounts::AddSeparatorState(Limbs sum, std::size_t position, std::uint32_t length,
                                     std::uint32_t need, std::size_t run) const
{
    for (const Move& m : separatorMoves_[need]) {
        const std::int64_t after = shape_.length.After(length, m.length);
        const std::int32_t nextRun = (*m.runNext)[run];
        if (after < 0 || nextRun < 0) {
            continue;
        }
        if (const std::int64_t at = Index(position + 1, after, m.need, nextRun); at >= 0) {
            AddMultiple(sum, Stored(position + 1, static_cast<std::size_t>(at)), m.weight);
        }
    }
}

void PhraseCounts::Unrank(Limbs rank, Limbs scratch, std::vector<std::uint32_t>& tokens) const
{
    tokens.clear();
    std::int64_t length = 0;
    std::uint32_t need = 0;
    std::int32_t run = 0;
    for (std::size_t j = 0; j + 1 < bands_.size(); ++j) {
        bool placed = false;
        for (const TokenClass& c : HalfAt(j).classes) {
            const std::int64_t after =
                shape_.length.After(static_cast<std::uint32_t>(length), c.length);
            const std::int32_t nextRun = c.runNext[static_cast<std::size_t>(run)];
            if (after < 0 || nextRun < 0) {
                continue;
            }
            const std::size_t part = scratch.size() / 3;
            const ConstLimbs count = Count(j + 1, after, c.needNext[need], nextRun,
                                           scratch.subspan(part, part), scratch.subspan(2 * part));
            if (count.empty()) {
                continue;
            }
            const auto weight = static_cast<std::uint32_t>(c.members.size());
            const Limbs product = scratch.first(count.size() + 1);
            SetMultiple(product, count, weight);
            if (Compare(rank, product) >= 0) {
                Subtract(rank, product);
                continue;
            }
            const std::uint32_t q = LargestMultiple(rank, count, weight, product);
            SetMultiple(product, count, q);
            Subtract(rank, product);
            tokens.push_back(c.members[q]);
            length = after;
            need = c.needNext[need];
            run = nextRun;
            placed = true;
            break;
        }
        assert(placed && "the rank lies below the count of its state");
        (void)placed;
    }
}

}  // namespace tarvolin
