#include "cli/site_run.h"

#include <variant>

#include "cli/cli_app.h"
#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/language.h"
#include "cli/run_texts.h"
#include "generator/sites/site_table.h"

namespace tarvolin::cli {

namespace {

// The built-in table; the unit tests read the same file, so a build whose
// copy does not read fails them rather than reaching a user.
const SiteTable& Sites()
{
    return std::get<SiteTable>(BuiltinSites());
}

}  // namespace

SiteTable SitesWith(std::span<const SiteRules> added)
{
    SiteTable sites = Sites();
    for (const SiteRules& site : added) {
        sites.Set(site);
    }
    return sites;
}

std::variant<std::vector<std::string>, int> RulesTexts(const Options& options,
                                                       const SiteTable& sites, std::ostream& err)
{
    // The site's text comes last, so that an error in a --rules is counted
    // among the --rules given.
    std::vector<std::string> texts = options.rules;
    if (options.site) {
        const SiteRules* site = sites.Match(*options.site);
        if (site == nullptr && options.strictSite) {
            err << UsageError(
                Format(Translate("No built-in rules name the site %1$s."), {*options.site}));
            return kExitUsage;
        }
        if (site == nullptr) {
            err << Diagnostic(Format(
                Translate("Note: no built-in rules name the site %1$s; the default request is "
                          "used."),
                {*options.site}));
        } else {
            err << Diagnostic(Format(Translate("rules of %1$s: %2$s"), {site->host, site->rules}));
            texts.push_back(site->rules);
        }
    }
    return texts;
}

int ListSites(const SiteTable& sites, std::ostream& out, std::ostream& err)
{
    for (const SiteRules& site : sites.Sites()) {
        out << site.host << '\t' << site.rules << '\n';
    }
    return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
}

}  // namespace tarvolin::cli
