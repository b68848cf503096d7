/*
 * Reports whether a policy changes nothing: no excluded code is an alphabet character, and its
 * required classes match the bare settings'.
 */
#include "generator/password_policy.h"

namespace tarvolin {

bool AddsNothing(const PasswordPolicy& policy)
{
    for (std::size_t code = 0; code < policy.excluded.size(); ++code) {
        if (policy.excluded.test(code) && IsCandidate(static_cast<char>(code))) {
            return false;
        }
    }
    return RequiredClasses(policy) == RequiredClasses(PasswordPolicy{policy.settings, {}, {}});
}

}  // namespace tarvolin
