// The rules of the site a run names (--site), and the list of the sites.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"

namespace tarvolin::cli {

// The rules texts the run combines: every --rules, then the site's if it
// has any; or the exit status of a refusal said on `err`. The note naming
// the rules used, or saying the site has none, goes to `err` too.
std::variant<std::vector<std::string>, int> RulesTexts(const Options& options, std::ostream& err);

// --list-sites: each built-in host and its rules, tab-separated.
int ListSites(std::ostream& out, std::ostream& err);

}  // namespace tarvolin::cli
