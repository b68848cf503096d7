// Where the user's configuration file is.
#pragma once

#include <filesystem>
#include <optional>

namespace tarvolin::cli {

// $XDG_CONFIG_HOME/tarvolin/config, or $HOME/.config/tarvolin/config when
// XDG_CONFIG_HOME is empty or not absolute, as the XDG base directory rule
// says; nothing when HOME is not absolute either. An empty path stands for
// an unset variable.
std::optional<std::filesystem::path> XdgConfigPlace(const std::filesystem::path& xdgConfigHome,
                                                    const std::filesystem::path& home);

// %APPDATA%\tarvolin\config; nothing when APPDATA is not absolute.
std::optional<std::filesystem::path> AppDataConfigPlace(const std::filesystem::path& appData);

// The place of this system's rule, from the process's environment (read
// through the wide API on Windows).
std::optional<std::filesystem::path> UserConfigPlace();

}  // namespace tarvolin::cli
