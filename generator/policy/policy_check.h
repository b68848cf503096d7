#pragma once

#include <cstdint>

#include "generator/policy/settings_check.h"
#include "generator/policy/password_policy.h"

namespace tarvolin {

// Why a policy is refused, with the part that conflicts: the class in
// question, or for TooFewPositions every required class and the shortest
// length that holds them.
struct PolicyProblem {
    Problem problem = Problem::None;
    ClassSet classes;
    std::uint32_t minLength = 0;
};

// Refuses, before any draw, settings CheckSettings refuses and policies that
// no password can meet; a symbol required of a single character is reported
// as TooFewPositions, like any required class that lacks a position.
PolicyProblem CheckPolicy(const PasswordPolicy& policy);

}  // namespace tarvolin
