// The configuration file a run reads.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <variant>

#include "cli/config_layers.h"
#include "cli/options.h"

namespace tarvolin::cli {

// The file of --config, else the user's file at `userPlace` if there is one
// there, read and checked; nothing under --no-config or when the user has no
// file; or the exit status of a failure said on `err`: 1 for a file that
// cannot be read, 2 for one that is not right.
std::variant<std::optional<ConfigLayers>, int> LoadConfig(
    const Options& commandLine, const std::optional<std::filesystem::path>& userPlace,
    std::ostream& err);

}  // namespace tarvolin::cli
