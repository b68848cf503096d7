#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "generator/sites/site_rules_reader.h"

namespace tarvolin {

// Sites' rules by host: the built-in ones, with those a user adds or
// replaces. Hosts are normalised (IsNormalHost); the caller normalises a
// user's host with NormaliseHost first.
class SiteTable {
public:
    SiteTable() = default;
    // Later sites of one host replace earlier ones.
    explicit SiteTable(std::vector<SiteRules> sites);

    // Adds the site, or replaces the rules of its host.
    void Set(SiteRules site);

    // The site whose host is the longest suffix of `host` at a label
    // boundary: "www.ana.co.jp" finds "ana.co.jp" (or "www.ana.co.jp", were
    // it there), never "na.co.jp". Nothing when no suffix is named. Since no
    // host of the data is a public suffix, a site's rules never reach the
    // hosts of another registrant.
    const SiteRules* Match(std::string_view host) const;

    // Every site, ordered by host.
    std::span<const SiteRules> Sites() const { return sites_; }

private:
    std::vector<SiteRules> sites_;  // sorted by host, each host once
};

// The built-in sites, read from the embedded file on first use; the unit
// tests read the same file, so a build that embeds one it cannot read
// fails them.
const std::variant<SiteTable, SiteRulesError>& BuiltinSites();

}  // namespace tarvolin
