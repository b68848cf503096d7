#pragma once

#include <string>
#include <string_view>

#include "generator/password_generator.h"
#include "generator/policy_check.h"

namespace tarvolin {

// The text every front end shows for a refused or failed request (UTF-8).
std::string_view Message(Problem problem);

// The same for a refused policy, naming the part that conflicts.
std::string Message(const PolicyProblem& problem);

}  // namespace tarvolin
