/*
 * Reports whether a policy adds nothing to its settings: false for any excluded alphabet character
 * or for any class count that differs from the bare settings'.
 */
#include "generator/policy/password_policy.h"

namespace tarvolin {

bool AddsNothing(const PasswordPolicy& policy)
{
    for (const char c : policy.excluded.Chars()) {
        if (IsCandidate(c)) {
            return false;
        }
    }
    const PasswordPolicy plain{policy.settings, {}, {}};
    for (const CharClass c : kAllClasses) {
        if (RequiredCount(policy, c) != RequiredCount(plain, c)) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvolin
