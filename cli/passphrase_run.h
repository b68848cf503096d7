#pragma once

#include <iosfwd>
#include <optional>

#include "cli/options.h"
#include "cli/run_plan.h"
#include "generator/rules/password_rules.h"

namespace tarvolin::cli {

// The plan of a passphrase: the list named (or the default), its notes, and
// the request made ready; refusals go to `err`.
Planned PassphrasePlan(const Options& options, const std::optional<PasswordRules>& rules,
                       std::ostream& err);

// --list-words: the words the request draws, after the exclusions and the
// rules, in each case form it writes them in, one a line.
int ListWords(const Options& options, const std::optional<PasswordRules>& rules, std::ostream& out,
              std::ostream& err);

}  // namespace tarvolin::cli
