// Which catalog the environment asks for, as GNU gettext decides.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvolin::cli {

// The variables GNU gettext reads, as set (empty when unset).
struct LanguageVariables {
    std::string language;  // LANGUAGE: a colon-separated list, best first
    std::string lcAll;
    std::string lcMessages;
    std::string lang;
};

// The catalogs to try, best first ("ja_JP", then "ja"), as GNU gettext
// chooses them: the locale is the first of LC_ALL, LC_MESSAGES and LANG that
// is set, or else `systemLanguage` (the user's UI language on Windows, e.g.
// "ja_JP"); under the C or POSIX locale the answer is empty (the English
// texts) and LANGUAGE is ignored; otherwise LANGUAGE, when set, gives the
// list (even under C.UTF-8). An entry "C" ends the list, as English is
// always there.
std::vector<std::string> PreferredCatalogs(const LanguageVariables& variables,
                                           std::string_view systemLanguage);

}  // namespace tarvolin::cli
