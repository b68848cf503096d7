/*
 * Computes the exact Shannon entropy and min-entropy of a password distribution, from plain
 * settings, a policy or a raw request. Each level wraps the next and gives nothing when the input
 * is refused or no password conforms.
 */
#include "generator/policy/strength.h"

#include "generator/policy/policy_check.h"
#include "generator/policy/policy_tables.h"
#include "generator/engine/string_model.h"
#include "generator/engine/string_statistics.h"

namespace tarvolin {

std::optional<Strength> ComputeStrength(const PasswordSettings& settings)
{
    return ComputePolicyStrength(PasswordPolicy{settings, {}, {}});
}

std::optional<Strength> ComputePolicyStrength(const PasswordPolicy& policy)
{
    // CheckPolicy runs CheckSettings first, so settings it refuses also give nothing.
    if (CheckPolicy(policy).problem != Problem::None) {
        return std::nullopt;
    }
    return ComputeRequestStrength(PolicyRequest(policy));
}

std::optional<Strength> ComputeRequestStrength(const StringRequest& request)
{
    // A zero length, or a request too large for StringModel, gives nothing before any model is
    // built.
    if (request.length == 0 || !StringModel::Fits(request)) {
        return std::nullopt;
    }
    const StringStatistics stats = Analyze(StringModel(request));
    if (!stats.satisfiable) {
        return std::nullopt;
    }
    return Strength{stats.shannonBits, stats.minEntropyBits};
}

}  // namespace tarvolin
