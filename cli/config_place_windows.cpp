#include <cstdlib>

#include "cli/config_place.h"

namespace tarvolin::cli {

std::optional<std::filesystem::path> UserConfigPlace()
{
    // The wide environment, so that a profile folder outside the ANSI code
    // page is found.
    const wchar_t* appData = _wgetenv(L"APPDATA");
    return AppDataConfigPlace(appData ? std::filesystem::path(appData) : std::filesystem::path());
}

}  // namespace tarvolin::cli
