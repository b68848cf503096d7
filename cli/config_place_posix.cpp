/*
 * On POSIX, reads XDG_CONFIG_HOME and HOME and hands them to XdgConfigPlace. An unset variable
 * becomes an empty path, which is not absolute and so is passed over like a relative one.
 */
#include <cstdlib>

#include "cli/config_place.h"

namespace tarvolin::cli {

namespace {

std::filesystem::path Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::optional<std::filesystem::path> UserConfigPlace()
{
    return XdgConfigPlace(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
}

}  // namespace tarvolin::cli
