#include "cli/config_place.h"

namespace tarvolin::cli {

namespace {

constexpr const char* kFolder = "tarvolin";
constexpr const char* kFile = "config";

}  // namespace

std::optional<std::filesystem::path> XdgConfigPlace(const std::filesystem::path& xdgConfigHome,
                                                    const std::filesystem::path& home)
{
    // A relative or empty XDG_CONFIG_HOME is passed over for HOME, so HOME "/home/a" gives
    // /home/a/.config/tarvolin/config.
    if (xdgConfigHome.is_absolute()) {
        return xdgConfigHome / kFolder / kFile;
    }
    // An empty or relative HOME gives no path at all, rather than one relative to the working
    // directory.
    if (home.is_absolute()) {
        return home / ".config" / kFolder / kFile;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> AppDataConfigPlace(const std::filesystem::path& appData)
{
    if (!appData.is_absolute()) {
        return std::nullopt;
    }
    return appData / kFolder / kFile;
}

}  // namespace tarvolin::cli
