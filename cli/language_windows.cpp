// The language of the messages on Windows, from the catalogs built into the program.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cli/embedded_catalogs.h"
#include "cli/language.h"
#include "cli/language_choice.h"
#include "cli/mo_catalog.h"

namespace tarvolin::cli {

namespace {

// The process's one language, as gettext's is.
std::optional<MoCatalog>& ChosenCatalog()
{
    static std::optional<MoCatalog> catalog;
    return catalog;
}

// Locale names are ASCII; anything else names no catalog.
std::string Ascii(std::wstring_view text)
{
    std::string ascii;
    for (const wchar_t c : text) {
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ascii;
}

std::string Variable(const wchar_t* name)
{
    const wchar_t* value = _wgetenv(name);
    return value ? Ascii(value) : std::string();
}

std::string LocaleField(LCID locale, LCTYPE field)
{
    wchar_t text[16] = {};
    const int length = GetLocaleInfoW(locale, field, text, static_cast<int>(std::size(text)));
    // The length counts the NUL.
    return length > 1 ? Ascii(std::wstring_view(text, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

// "ja_JP" for a Japanese UI.
std::string UiLanguage()
{
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    const std::string language = LocaleField(locale, LOCALE_SISO639LANGNAME);
    const std::string country = LocaleField(locale, LOCALE_SISO3166CTRYNAME);
    return country.empty() ? language : language + "_" + country;
}

std::optional<MoCatalog> CatalogNamed(const std::string& name)
{
    for (const EmbeddedCatalog& embedded : EmbeddedCatalogs()) {
        if (embedded.name == name) {
            return MoCatalog::Read(embedded.bytes);
        }
    }
    return std::nullopt;
}

}  // namespace

void UseUserLanguage()
{
    const LanguageVariables variables{Variable(L"LANGUAGE"), Variable(L"LC_ALL"),
                                      Variable(L"LC_MESSAGES"), Variable(L"LANG")};
    ChosenCatalog().reset();
    for (const std::string& name : PreferredCatalogs(variables, UiLanguage())) {
        if (auto catalog = CatalogNamed(name)) {
            ChosenCatalog() = catalog;
            return;
        }
    }
}

const char* Translate(const char* english)
{
    const auto& catalog = ChosenCatalog();
    const auto text = catalog ? catalog->Find(english) : std::nullopt;
    // A catalog's texts end in the NUL that msgfmt writes after each.
    return text && !text->empty() ? text->data() : english;
}

const char* TranslatePlural(const char* english, const char* englishPlural, std::uint64_t n)
{
    const auto& catalog = ChosenCatalog();
    const auto text = catalog ? catalog->FindPlural(english, n) : std::nullopt;
    if (text && !text->empty()) {
        return text->data();
    }
    return n == 1 ? english : englishPlural;
}

bool OutputIsUtf8()
{
    return true;
}

}  // namespace tarvolin::cli
