/*
 * Keeps sites in a vector sorted by host, so lookups can binary-search it. The constructor passes
 * each site to Set, which overwrites an equal host's rules or inserts at the sorted place. Match
 * then tries the host and each shorter label suffix. BuiltinSites parses the embedded file once
 * and keeps the table or the read error.
 */
#include "generator/sites/site_table.h"

#include <algorithm>
#include <utility>

#include "generator/sites/embedded_site_rules.h"

namespace tarvolin {

namespace {

bool HostLess(const SiteRules& a, const SiteRules& b)
{
    return a.host < b.host;
}

}  // namespace

SiteTable::SiteTable(std::vector<SiteRules> sites)
{
    for (SiteRules& site : sites) {
        Set(std::move(site));
    }
}

void SiteTable::Set(SiteRules site)
{
    // The first site not below this host: either that host or the place that keeps the order.
    const auto at = std::lower_bound(sites_.begin(), sites_.end(), site, HostLess);
    if (at != sites_.end() && at->host == site.host) {
        at->rules = std::move(site.rules);
    } else {
        sites_.insert(at, std::move(site));
    }
}

const SiteRules* SiteTable::Match(std::string_view host) const
{
    // The suffixes from the longest (the host itself) to the last label.
    for (std::string_view suffix = host; !suffix.empty();) {
        const auto at = std::lower_bound(
            sites_.begin(), sites_.end(), suffix,
            [](const SiteRules& site, std::string_view key) { return site.host < key; });
        if (at != sites_.end() && at->host == suffix) {
            return &*at;
        }
        const std::size_t dot = suffix.find('.');
        suffix = dot == std::string_view::npos ? std::string_view() : suffix.substr(dot + 1);
    }
    return nullptr;
}

const std::variant<SiteTable, SiteRulesError>& BuiltinSites()
{
    // A function-local static, built once on first call and thread-safe by the language; a read
    // error is kept, not retried.
    static const std::variant<SiteTable, SiteRulesError> sites =
        []() -> std::variant<SiteTable, SiteRulesError> {
        const std::span<const unsigned char> bytes = EmbeddedSiteRules();
        auto read = ReadSiteRules(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (auto* error = std::get_if<SiteRulesError>(&read)) {
            return *error;
        }
        return SiteTable(std::move(std::get<std::vector<SiteRules>>(read)));
    }();
    return sites;
}

}  // namespace tarvolin
