#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "generator/policy/settings_check.h"
#include "generator/policy/password_policy.h"
#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/random/random_source.h"
#include "generator/engine/string_sampler.h"

namespace tarvolin {

// Passwords of a policy, from the one engine that draws every password of
// both programs: the policy's distribution exactly, in bounded time.
class PolicySampler {
public:
    // `policy` must pass CheckPolicy and be drawable (Prepare); `random` must
    // outlive the sampler.
    PolicySampler(const PasswordPolicy& policy, RandomSource& random)
        : sampler_(Prepared(policy), random)
    {
    }

    // One password into `password` (its storage is reused); empty on failure.
    Problem Generate(std::string& password)
    {
        return sampler_.Generate(password) ? Problem::None : Problem::RandomSourceFailed;
    }

private:
    static PreparedRequest Prepared(const PasswordPolicy& policy)
    {
        assert(CheckPolicy(policy).problem == Problem::None && "the policy must pass its check");
        auto prepared = Prepare(PolicyRequest(policy));
        assert(std::holds_alternative<PreparedRequest>(prepared) && "the policy must be drawable");
        return std::get<PreparedRequest>(std::move(prepared));
    }

    StringSampler sampler_;
};

// One password of plain settings, as the dialog makes it: refused as
// CheckSettings refuses, otherwise drawn by the engine. `password` is empty
// on any problem.
inline Problem DrawPassword(const PasswordSettings& settings, RandomSource& random,
                            std::string& password)
{
    password.clear();
    if (const Problem problem = CheckSettings(settings); problem != Problem::None) {
        return problem;
    }
    return PolicySampler(PasswordPolicy{settings, {}, {}}, random).Generate(password);
}

}  // namespace tarvolin
