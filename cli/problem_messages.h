#pragma once

#include <cstdint>
#include <string>

#include "generator/policy/settings_check.h"
#include "generator/policy/password_policy.h"
#include "generator/policy/policy_check.h"
#include "generator/engine/string_sampler.h"

namespace tarvolin::cli {

// The name of a class as the messages write it, in the user's language.
std::string ClassName(CharClass c);

// The text for a refused request, naming the part that conflicts.
std::string Message(const PolicyProblem& problem);

// The same, with the counts of the classes `policy` requires where the
// length is too short for them.
std::string Message(const PolicyProblem& problem, const PasswordPolicy& policy);

// The text for a problem that names nothing beyond the limits.
std::string Message(Problem problem);

// The text for a request past one of the engine's limits, naming the limit;
// not for NoPassword, whose text depends on the front end.
std::string Message(RequestRefusal refusal);

// The text for a failed random source once `written` passwords have gone out.
std::string RandomSourceFailedAfter(std::uint64_t written);

}  // namespace tarvolin::cli
