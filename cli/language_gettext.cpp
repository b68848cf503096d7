// The language of the messages where gettext and its catalogs are installed.
#include <langinfo.h>
#include <libintl.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/language.h"

namespace tarvolin::cli {

namespace {

constexpr char kDomain[] = TARVOLIN_TEXT_DOMAIN;

// Beside the program as installed (bin/../share/locale), so the build folder's
// program and test programs find the build's catalogs, and a program installed
// under any prefix finds its own.
std::filesystem::path CatalogFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return TARVOLIN_LOCALE_DIR;
    }
    return (program.parent_path() / TARVOLIN_LOCALE_FROM_BIN).lexically_normal();
}

}  // namespace

void UseUserLanguage()
{
    std::setlocale(LC_MESSAGES, "");
    // gettext converts a translation to the character set of LC_CTYPE.
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(kDomain, CatalogFolder().c_str());
}

const char* Translate(const char* english)
{
    return dgettext(kDomain, english);
}

const char* TranslatePlural(const char* english, const char* englishPlural, std::uint64_t n)
{
    // gettext's count is an unsigned long; above its range every language's
    // rule gives the form of the largest counts.
    constexpr std::uint64_t kMax = static_cast<unsigned long>(-1);
    return dngettext(kDomain, english, englishPlural,
                     static_cast<unsigned long>(n > kMax ? kMax : n));
}

}  // namespace tarvolin::cli

namespace tarvolin::cli {

bool OutputIsUtf8()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace tarvolin::cli
