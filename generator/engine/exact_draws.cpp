/*
 * Prepares a request's tables for drawing and turns a rank into a password. CountEntries packs,
 * for each table entry, one byte per requirement that the entry meets, and collects each
 * requirement's needed count. CopiesOf records how many times each entry's character is listed and
 * which of those listings the entry is. UnrankPassword starts at the first position and walks
 * forward through the count table, choosing a transition and a character at each position. Along
 * the way it records the copy indexes that the password itself does not show.
 */
#include "generator/engine/exact_draws.h"

#include "generator/engine/rank_steps.h"

namespace tarvolin {

namespace {

// The index-th character of the cell, skipping `skip` if it is one of them.
char NthOf(const std::string& chars, std::uint32_t index, char skip, bool skipping)
{
    // When `skipping`, the skipped character takes no index, so the cell's indices cover one
    // character fewer.
    for (const char c : chars) {
        if (skipping && c == skip) {
            continue;
        }
        if (index-- == 0) {
            return c;
        }
    }
    assert(false && "the index lies within the cell");
    return chars.front();
}

}  // namespace

EntryCounts CountEntries(const StringRequest& request)
{
    assert(request.requirements.size() <= EntryCounts::kMaxRequirements &&
           "a byte per requirement in 64 bits");
    EntryCounts counts;
    const auto words = [&request](const std::string& table) {
        std::vector<std::uint64_t> out;
        for (const char c : table) {
            std::uint64_t word = 0;
            for (std::size_t j = 0; j < request.requirements.size(); ++j) {
                // Byte j is 1 when the character meets requirement j; for example, a character
                // meeting requirements 0 and 2 gives 0x010001, so summing words counts each
                // requirement in its own byte.
                word |= std::uint64_t{request.requirements[j].chars.Has(c)} << (8 * j);
            }
            out.push_back(word);
        }
        return out;
    };
    counts.first = words(request.first);
    counts.later = words(request.later);
    for (const Requirement& r : request.requirements) {
        counts.needed.push_back(r.count);
    }
    return counts;
}

EntryCopies CopiesOf(const StringRequest& request)
{
    EntryCopies copies;
    const auto of = [&copies](const std::string& table) {
        std::array<std::uint32_t, kAsciiLimit> listed{};
        for (const char c : table) {
            // The modulo folds bytes 128–255 onto 0–127, which keeps every index inside the
            // arrays.
            ++listed[static_cast<unsigned char>(c) % kAsciiLimit];
        }
        std::array<std::uint32_t, kAsciiLimit> seen{};
        std::vector<EntryCopy> out;
        for (const char c : table) {
            const std::size_t code = static_cast<unsigned char>(c) % kAsciiLimit;
            // A character listed twice gives its entries {2, 0} and then {2, 1}.
            out.push_back({listed[code], seen[code]++});
            copies.any = copies.any || listed[code] > 1;
        }
        return out;
    };
    copies.first = of(request.first);
    copies.later = of(request.later);
    return copies;
}

void UnrankPassword(const StringModel& model, const CountTable& table, Limbs rank, Limbs scratch,
                    std::string& password, std::vector<EntryCopy>& copies)
{
    copies.clear();
    const std::uint32_t length = model.Request().length;
    assert(scratch.size() > table.LimbsFor(length - 1) && "the scratch holds a product");
    password.clear();
    std::size_t state = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint32_t remaining = length - 1 - i;
        // Past the first position the rank is below a count of one more
        // position, which LimbsFor(remaining) holds.
        const Limbs r =
            i == 0 ? rank : rank.first(std::min(rank.size(), table.LimbsFor(remaining)));
        const auto transitions =
            i == 0 ? table.Transitions().Start() : table.Transitions().From(state);
        bool placed = false;
        for (const Transition& t : transitions) {
            const ConstLimbs count = table.Count(remaining, t.to);
            const std::optional<std::uint32_t> block =
                TakeFromBlock(r, count, t.weight, scratch.first(count.size() + 1));
            // When TakeFromBlock returns nothing, the next transition in table order is tried.
            if (!block) {
                continue;
            }
            const std::uint32_t q = *block;
            const Cell& cell = model.Cells()[t.cell];
            const std::uint32_t weight = i == 0 ? cell.firstWeight : cell.laterWeight;
            // q / weight picks the character and q % weight picks its copy; for example, with
            // weight 2 and q = 5 this gives character 2, copy 1. A repeat records q whole.
            if (weight > 1) {
                copies.push_back({weight, t.repeat ? q : q % weight});
            }
            if (t.repeat) {
                password.push_back(password.back());
            } else {
                // Under a run limit, a transition that stays in the previous character's cell
                // excludes that character, so NthOf skips it.
                const bool skipLast =
                    i > 0 && model.MaxConsecutive() > 0 && model.CellOf(password.back()) == t.cell;
                password.push_back(
                    NthOf(cell.chars, q / weight, skipLast ? password.back() : '\0', skipLast));
            }
            state = t.to;
            placed = true;
            break;
        }
        assert(placed && "the rank lies below the count of its state");
        (void)placed;
    }
}

}  // namespace tarvolin
