// The message for options that cannot go together.
#pragma once

#include <string>

#include "cli/options.h"

namespace tarvolin::cli {

std::string ConflictMessage(const Options& options, const Conflict& conflict);

}  // namespace tarvolin::cli
