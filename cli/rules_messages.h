#pragma once

#include <string>

#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"

namespace tarvolin::cli {

// The command line's texts for a site's rules that cannot be read or met.
std::string Message(const RulesError& error);
std::string Message(const RulesProblem& problem);

// The note for characters of the rules' custom classes that are ignored.
std::string IgnoredNote(const PasswordRules& rules);

}  // namespace tarvolin::cli
