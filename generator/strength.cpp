#include "generator/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "generator/policy_check.h"
#include "generator/policy_tables.h"

namespace tarvolin {

namespace {

constexpr int kMasks = 1 << kCharClassCount;

unsigned Bit(int charClass)
{
    return 1u << charClass;
}

// One position's law, summed per class: its mass, its sum of p log2 p, and
// the log2 of its likeliest character's probability (-inf when empty).
struct ClassLaw {
    double mass = 0;
    double pLog2P = 0;
    double log2MaxP = -std::numeric_limits<double>::infinity();
};

std::array<ClassLaw, kCharClassCount> LawOf(const std::string& table)
{
    std::array<int, 128> count{};
    for (const char c : table) {
        ++count[static_cast<unsigned char>(c)];
    }
    std::array<ClassLaw, kCharClassCount> law{};
    const double size = static_cast<double>(table.size());
    for (int c = 0; c < 128; ++c) {
        if (count[c] == 0) {
            continue;
        }
        const double p = count[c] / size;
        ClassLaw& l = law[static_cast<int>(ClassOf(static_cast<char>(c)))];
        l.mass += p;
        l.pLog2P += p * std::log2(p);
        l.log2MaxP = std::max(l.log2MaxP, std::log2(p));
    }
    return law;
}

// Over k independent later positions, for every set M of classes: the
// probability that each class of M occurs (mass) and the sum of p log2 p
// over the sequences where they do (pLog2P). The recurrence adds one
// position at a time; all its terms have one sign, so nothing cancels, and
// the masses are probabilities that tend to 1, so nothing underflows.
struct Coverage {
    std::array<double, kMasks> mass{};
    std::array<double, kMasks> pLog2P{};
};

Coverage Cover(const std::array<ClassLaw, kCharClassCount>& law, std::uint32_t k, unsigned required)
{
    Coverage now;
    now.mass[0] = 1;
    for (std::uint32_t step = 0; step < k; ++step) {
        Coverage next;
        for (unsigned m = 0; m < kMasks; ++m) {
            if ((m & ~required) != 0) {
                continue;
            }
            for (int j = 0; j < kCharClassCount; ++j) {
                const unsigned rest = m & ~Bit(j);
                next.mass[m] += law[j].mass * now.mass[rest];
                next.pLog2P[m] += law[j].pLog2P * now.mass[rest] + law[j].mass * now.pLog2P[rest];
            }
        }
        now = next;
    }
    return now;
}

// log2 of the likeliest sequence of k later positions holding every class of
// `missing`: one position for each such class with its likeliest character,
// the rest with the likeliest of all; -inf when k positions cannot.
double Log2Likeliest(const std::array<ClassLaw, kCharClassCount>& law, std::uint32_t k,
                     unsigned missing)
{
    double best = -std::numeric_limits<double>::infinity();
    double sum = 0;
    std::uint32_t used = 0;
    for (int j = 0; j < kCharClassCount; ++j) {
        best = std::max(best, law[j].log2MaxP);
        if (missing & Bit(j)) {
            sum += law[j].log2MaxP;
            ++used;
        }
    }
    if (used > k) {
        return -std::numeric_limits<double>::infinity();
    }
    return sum + (used == k ? 0.0 : (k - used) * best);
}

}  // namespace

std::optional<Strength> ComputeStrength(const PasswordSettings& settings)
{
    return ComputePolicyStrength(PasswordPolicy{settings, {}, {}});
}

// The distribution is the product of the positions' laws conditioned on every
// required class occurring. With Z the chance of that condition and S the
// sum of p log2 p over the passwords that meet it, the conditioned law has
// Shannon entropy log2 Z - S / Z and min-entropy log2 Z - log2 max p.
std::optional<Strength> ComputePolicyStrength(const PasswordPolicy& policy)
{
    if (CheckPolicy(policy).problem != Problem::None) {
        return std::nullopt;
    }
    const PolicyTables tables = BuildTables(policy);
    const unsigned required = tables.required.Bits();
    const std::uint32_t later = policy.settings.length - 1;
    const auto first = LawOf(tables.first);
    const auto rest = LawOf(tables.later);
    const Coverage cover = Cover(rest, later, required);

    double z = 0;
    double s = 0;
    double log2MaxP = -std::numeric_limits<double>::infinity();
    for (int j = 0; j < kCharClassCount; ++j) {
        if (first[j].mass == 0) {
            continue;
        }
        const unsigned missing = required & ~Bit(j);
        z += first[j].mass * cover.mass[missing];
        s += first[j].pLog2P * cover.mass[missing] + first[j].mass * cover.pLog2P[missing];
        log2MaxP = std::max(log2MaxP, first[j].log2MaxP + Log2Likeliest(rest, later, missing));
    }
    const double log2Z = std::log2(z);
    return Strength{log2Z - s / z, log2Z - log2MaxP};
}

}  // namespace tarvolin
