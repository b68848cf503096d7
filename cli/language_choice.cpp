/*
 * Turns the locale variables into the list of catalog names to try, best first, following
 * gettext's order. A C or POSIX locale, or a "C" entry in LANGUAGE, cuts the list short, leaving
 * the English texts.
 */
#include "cli/language_choice.h"

namespace tarvolin::cli {

namespace {

// The locales whose texts are the English ids, and which make gettext ignore
// LANGUAGE; C.UTF-8 does not.
bool IsPlainLocale(std::string_view name)
{
    return name == "C" || name == "POSIX";
}

// "ja_JP.UTF-8@mod" is tried as "ja_JP", then "ja"; "C.UTF-8" has none.
void AddCatalogNames(std::string_view name, std::vector<std::string>& names)
{
    // The codeset and modifier are dropped, so "de_AT.UTF-8" gives "de_AT" and then "de", and
    // "C.UTF-8" becomes "C", which adds nothing.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || IsPlainLocale(name)) {
        return;
    }
    names.emplace_back(name);
    if (const auto underscore = name.find('_'); underscore != std::string_view::npos) {
        names.emplace_back(name.substr(0, underscore));
    }
}

}  // namespace

std::vector<std::string> PreferredCatalogs(const LanguageVariables& variables,
                                           std::string_view systemLanguage)
{
    std::string_view locale = systemLanguage;
    // The first non-empty variable wins in the order LC_ALL, LC_MESSAGES, LANG. The system
    // language is used only when all three are empty.
    for (const std::string* set : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
        if (!set->empty()) {
            locale = *set;
            break;
        }
    }
    std::vector<std::string> names;
    // The plain locale is tested before LANGUAGE, so LANG=C with LANGUAGE=de gives no catalogs.
    if (IsPlainLocale(locale) || locale.empty()) {
        return names;
    }
    if (variables.language.empty()) {
        AddCatalogNames(locale, names);
        return names;
    }
    std::string_view list = variables.language;
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        // The entries after a "C" are never read, so LANGUAGE "de:C:fr" gives de only.
        if (IsPlainLocale(entry)) {
            break;
        }
        AddCatalogNames(entry, names);
        // An empty entry, as in "de::fr", adds nothing, because AddCatalogNames returns on an
        // empty name.
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return names;
}

}  // namespace tarvolin::cli
