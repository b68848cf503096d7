#pragma once

#include <cstddef>
#include <string>

#include "cli/combined_rules.h"

#include "generator/rules/password_rules.h"
#include "generator/rules/rules_request.h"

namespace tarvolin::cli {

// The command line's texts for a site's rules that cannot be read or met.
// `texts` is how many --rules were given, so that an error says which.
std::string Message(const RulesError& error);
// What is wrong at the error's character, as the clause after its place.
std::string RulesErrorReason(const RulesError& error);
std::string Message(const RulesTextError& error, std::size_t texts);
std::string Message(const RulesProblem& problem);

// The refusal of a minlength too large to be read as a number, or nothing.
std::string TooLargeMessage(const PasswordRules& rules);

// The note for characters of the rules' custom classes that are ignored, and
// the one for rules whose required clauses alone say what is allowed; each
// empty when it does not apply.
std::string IgnoredNote(const PasswordRules& rules);
std::string RequiredOnlyNote(const PasswordRules& rules);

}  // namespace tarvolin::cli
