#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/cli_app.h"
#include "cli/options.h"

namespace tarvolin::cli {

// Whether the options ask for a passphrase rather than a password.
bool AsksForPassphrase(const Options& options);

// The run of a passphrase request, from the options to the last line.
int RunPassphrase(const Options& options, std::ostream& out, std::ostream& err,
                  const RandomSourceFactory& makeSystemSource);

}  // namespace tarvolin::cli
