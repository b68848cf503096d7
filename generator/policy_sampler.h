#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "generator/password_generator.h"
#include "generator/password_policy.h"
#include "generator/policy_tables.h"
#include "generator/random_source.h"
#include "generator/uniform_draws.h"

namespace tarvolin {

// Builds whole attempts from the tables, each position an independent draw
// from its table, until one holds every required class: the policy's
// distribution by definition. An attempt is dropped as soon as its remaining
// positions are fewer than the classes it still lacks; it would have been
// rejected whatever they held, so this changes nothing but the cost.
// CheckPolicy guarantees that an attempt can succeed, and the worst
// satisfiable policy still accepts about one attempt in 11,000 (see the
// README), so rejection is quick. `draw(m)` returns a uniform number in
// [0, m) or nothing once randomness has failed, in which case `password` is
// left empty and the result is false.
template <typename Draw>
bool SamplePassword(const PolicyTables& tables, std::uint32_t length, std::string& password,
                    Draw&& draw)
{
    const unsigned required = tables.required.Bits();
    for (;;) {
        password.clear();
        unsigned missing = required;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::string& table = i == 0 ? tables.first : tables.later;
            const std::optional<std::uint32_t> at = draw(static_cast<std::uint32_t>(table.size()));
            if (!at) {
                password.clear();
                return false;
            }
            const char c = table[*at];
            password.push_back(c);
            missing &= ~ClassSet::Mask(ClassOf(c));
            if (static_cast<std::uint32_t>(std::popcount(missing)) > length - 1 - i) {
                break;
            }
        }
        if (missing == 0) {
            return true;
        }
    }
}

// Passwords of a policy from a random source. Leftover randomness of one
// draw carries over to the next, also across passwords, which is what keeps
// the bytes read close to the entropy delivered.
class PolicySampler {
public:
    // `policy` must pass CheckPolicy; `random` must outlive the sampler.
    PolicySampler(const PasswordPolicy& policy, RandomSource& random)
        : tables_(BuildTables(policy)), length_(policy.settings.length), random_(random)
    {
    }

    // One password into `password` (its storage is reused); empty on failure.
    Problem Generate(std::string& password)
    {
        password.reserve(length_);
        const auto nextByte = [this] { return random_.NextByte(); };
        const bool drawn = SamplePassword(
            tables_, length_, password, [&](std::uint32_t m) { return draws_.Draw(m, nextByte); });
        return drawn ? Problem::None : Problem::RandomSourceFailed;
    }

private:
    PolicyTables tables_;
    std::uint32_t length_;
    RandomSource& random_;
    UniformDraws<64, 32> draws_;
};

}  // namespace tarvolin
