#pragma once

#include <optional>

#include "generator/policy/password_policy.h"
#include "generator/policy/password_settings.h"
#include "generator/engine/string_request.h"

namespace tarvolin {

// The exact entropy, in bits, of the distribution of passwords that given
// settings produce: Shannon entropy and min-entropy (the guessing bound).
struct Strength {
    double shannonBits = 0;
    double minEntropyBits = 0;
};

// Nothing for settings that CheckSettings refuses.
std::optional<Strength> ComputeStrength(const PasswordSettings& settings);

// The same for a policy's distribution; nothing for one CheckPolicy refuses.
std::optional<Strength> ComputePolicyStrength(const PasswordPolicy& policy);

// The same for any request of the sampler; nothing when no password conforms.
std::optional<Strength> ComputeRequestStrength(const StringRequest& request);

}  // namespace tarvolin
