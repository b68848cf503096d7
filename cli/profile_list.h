// --list-profiles.
#pragma once

#include <optional>
#include <ostream>

#include "cli/config_layers.h"

namespace tarvolin::cli {

// Each [profile NAME] of the file and its lines, as the file writes them
// (a value quoted where the file needs the quotes to keep it), a blank line
// between two profiles; nothing without a file.
int ListProfiles(const std::optional<ConfigLayers>& config, std::ostream& out, std::ostream& err);

}  // namespace tarvolin::cli
