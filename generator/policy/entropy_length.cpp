#include "generator/policy/entropy_length.h"

#include <algorithm>
#include <functional>

#include "generator/engine/char_set.h"
#include "generator/engine/count_table.h"
#include "generator/engine/string_model.h"

namespace tarvolin {

namespace {

// Why a search may halve the range. Write q(x) for the chance of a string x
// under independent draws from the tables, Q_L for the total chance of the
// conforming strings of length L and M_L for the largest q among them. The
// request's law gives x the chance q(x) / Q_L, so its min-entropy is
// log2 Q_L - log2 M_L.
//
// Without a run limit, with T the characters the requirements ask for in
// all: Q_{L+1} >= Q_L, since L draws that conform still conform with one
// more. And for L > T a conforming string of L + 1 characters has L later
// positions, of which at most T meet the requirements: one of the others can
// go and what is left still conforms, its q divided by that character's
// chance, at most 1. So M_L >= M_{L+1}, and from T + 1 characters on the
// min-entropy never falls as the length grows; a length with a password is
// followed only by lengths with one.
//
// With a run limit, where neither table repeats an entry, every conforming
// string is equally likely and the min-entropy is log2 of their number. With
// two or more later characters, each string of L characters goes on to
// L + 1 with any later character but its last one, which starts a run of
// one: distinct strings, all conforming, so the number never falls.
//
// Anything else (a run limit over weighted tables, which no front end asks
// for, or a single later character) has every length tried.
bool RepeatsAnEntry(const std::string& table)
{
    return CharSet(table).Size() != table.size();
}

// The first length from which the min-entropy never falls.
std::uint64_t NeverFallsFrom(const StringRequest& shape, std::uint32_t shortest)
{
    if (shape.maxConsecutive == 0) {
        std::uint64_t total = 0;
        for (const Requirement& r : shape.requirements) {
            total += r.count;
        }
        return total + 1;
    }
    const bool uniform = !RepeatsAnEntry(shape.first) && !RepeatsAnEntry(shape.later);
    if (uniform && CharSet(shape.later).Size() >= 2) {
        return shortest;
    }
    return std::uint64_t{UINT32_MAX} + 1;
}

// The figures are sums in doubles, within 10^-7 bit of the truth (the
// statistics' error bounds). Nearer the target than this, a request whose
// passwords are all equally likely is decided by its count.
constexpr FixedBits kFigureMargin{0, std::uint64_t{1} << 40};  // 2^-24 bit

// A count's table is built to decide only up to this many limbs (64 MiB);
// beyond, the figure decides.
constexpr std::uint64_t kMaxDecidingLimbs = std::uint64_t{16} * 1024 * 1024;

// log2 of the number of distinct passwords of a uniform request, rounded
// down (Log2Down): its count of table entries over each position's weight.
std::optional<FixedBits> Log2OfCount(const StringRequest& request)
{
    const StringModel model(request);
    if (!model.Uniform() || CountTable::Estimate(model).limbs > kMaxDecidingLimbs) {
        return std::nullopt;
    }
    const CountTable table(model);
    std::vector<std::uint32_t> count(table.Total().begin(), table.Total().end());
    if (IsZero(count)) {
        return std::nullopt;
    }
    const Cell& cell = model.Cells().front();
    DivideBy(count, cell.firstWeight);
    for (std::uint32_t n = 1; n < request.length; ++n) {
        DivideBy(count, cell.laterWeight);
    }
    return Log2Down(count);
}

// Whether the request at this strength has a min-entropy of at least
// `target`, exactly for uniform requests.
bool Reaches(const StringRequest& request, const Strength& strength, FixedBits target)
{
    const FixedBits figure = FixedBits::FromDouble(strength.minEntropyBits);
    if (figure >= target + kFigureMargin) {
        return true;
    }
    if (figure + kFigureMargin < target) {
        return false;
    }
    if (const auto exact = Log2OfCount(request)) {
        return *exact >= target;
    }
    return figure >= target;
}

// More than the figures' error above: the most is kept at the first length
// that gives it.
bool Exceeds(double figure, double than)
{
    return FixedBits::FromDouble(figure) > FixedBits::FromDouble(than) + kFigureMargin;
}

class Search {
public:
    explicit Search(const StringRequest& shape) : request_(shape) {}

    std::optional<LengthStrength> At(std::uint32_t length)
    {
        request_.length = length;
        const auto strength = ComputeRequestStrength(request_);
        return strength ? std::optional(LengthStrength{length, *strength}) : std::nullopt;
    }

    bool ReachesAt(std::uint32_t length, FixedBits bits)
    {
        const auto at = At(length);
        return at && Reaches(request_, at->strength, bits);
    }

    // The first of low..high that gives the most, `figure`, to a rounding.
    bool GivesMostAt(std::uint32_t length, double figure)
    {
        const auto at = At(length);
        return at && !Exceeds(figure, at->strength.minEntropyBits);
    }

    // The first of low..high at which `holds`, given that it holds at high
    // and that from low on a length where it holds is followed only by ones
    // where it does.
    std::uint32_t First(std::uint32_t low, std::uint32_t high,
                        const std::function<bool(std::uint32_t)>& holds)
    {
        while (low < high) {
            const std::uint32_t mid = low + (high - low) / 2;
            if (holds(mid)) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return high;
    }

    // Whether the engine tracks the request at this length.
    bool Fits(std::uint32_t length)
    {
        request_.length = length;
        return StringModel::Fits(request_);
    }

private:
    StringRequest request_;
};

}  // namespace

EntropyLength ShortestLengthReaching(const StringRequest& shape, std::uint32_t shortest,
                                     std::uint32_t longest, FixedBits bits)
{
    Search search(shape);
    if (shortest < 1 || shortest > longest) {
        return {};
    }
    // The engine tracks a run limit only where it is shorter than the
    // password, so a request it tracks at one length it tracks at every
    // shorter one; longer ones it refuses, and they give no password here.
    if (!search.Fits(longest)) {
        if (!search.Fits(shortest)) {
            return {};
        }
        std::uint32_t low = shortest;
        while (low < longest) {
            const std::uint32_t mid = low + (longest - low + 1) / 2;
            if (search.Fits(mid)) {
                low = mid;
            } else {
                longest = mid - 1;
            }
        }
    }
    const std::uint32_t steady = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
        NeverFallsFrom(shape, shortest), shortest, std::uint64_t{longest} + 1));
    EntropyLength found;
    // Before the entropy is known never to fall, each length is tried.
    for (std::uint32_t length = shortest; length < steady; ++length) {
        const auto at = search.At(length);
        if (!at) {
            continue;
        }
        if (search.ReachesAt(length, bits)) {
            found.reached = at;
            return found;
        }
        if (!found.most ||
            Exceeds(at->strength.minEntropyBits, found.most->strength.minEntropyBits)) {
            found.most = at;
        }
    }
    if (steady > longest) {
        return found;
    }
    const auto last = search.At(longest);
    if (last && search.ReachesAt(longest, bits)) {
        found.reached = search.At(search.First(
            steady, longest, [&](std::uint32_t length) { return search.ReachesAt(length, bits); }));
        return found;
    }
    if (last && (!found.most ||
                 Exceeds(last->strength.minEntropyBits, found.most->strength.minEntropyBits))) {
        // The most of the steady lengths, at the first of them that gives it.
        const double most = last->strength.minEntropyBits;
        found.most = search.At(search.First(steady, longest, [&](std::uint32_t length) {
            return search.GivesMostAt(length, most);
        }));
    }
    return found;
}

}  // namespace tarvolin
