#pragma once

#include <iosfwd>

#include "cli/options.h"
#include "cli/run_plan.h"
#include "generator/rules/password_rules.h"

namespace tarvolin::cli {

// The plan of a password of the classic settings (with --settings, --require
// and the exclusions) and of one of a site's rules; refusals go to `err`.
Planned ClassicPlan(const Options& options, std::ostream& err);
Planned RulesPlan(const Options& options, const PasswordRules& rules, std::ostream& err);

}  // namespace tarvolin::cli
