#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "generator/password_generator.h"
#include "generator/policy_check.h"

namespace tarvolin {

// The name of a class, as the messages write it.
std::string_view ClassName(CharClass c);

// The text every front end shows for a refused or failed request (UTF-8).
std::string_view Message(Problem problem);

// Message(problem) for a run that stopped after `written` passwords had gone
// out: a failed random source then says how many, not that none were made.
std::string MessageAfter(Problem problem, std::uint64_t written);

// The text for a refused policy, naming the part that conflicts.
std::string Message(const PolicyProblem& problem);

}  // namespace tarvolin
