// The rules of the site a run names (--site), and the list of the sites.
#pragma once

#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/options.h"
#include "generator/sites/site_table.h"

namespace tarvolin::cli {

// The built-in sites, with those of the configuration file added or put in
// place of the built-in rules of their hosts.
SiteTable SitesWith(std::span<const SiteRules> added);

// The rules texts the run combines: every --rules, then the site's if it
// has any; or the exit status of a refusal said on `err`. The note naming
// the rules used, or saying the site has none, goes to `err` too.
std::variant<std::vector<std::string>, int> RulesTexts(const Options& options,
                                                       const SiteTable& sites, std::ostream& err);

// --list-sites: each host and its rules, tab-separated.
int ListSites(const SiteTable& sites, std::ostream& out, std::ostream& err);

}  // namespace tarvolin::cli
