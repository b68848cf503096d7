#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "cli/cli_app.h"
#include "cli/options.h"
#include "cli/regular_file.h"

namespace tarvolin::cli {

// Whether the options ask for a passphrase rather than a password.
bool AsksForPassphrase(const Options& options);

// The run of a passphrase request, from the options to the last line.
int RunPassphrase(const Options& options, std::ostream& out, std::ostream& err,
                  const RandomSourceFactory& makeSystemSource);

// What both runs say alike, from cli_app.cpp.
std::string TryHelpLine();
std::string FileProblemReason(FileProblem problem);
std::string StrengthLine(double shannonBits, double minEntropyBits);
std::string SeedWarningLine();
std::string SeedEntropyNoteLine();
// Standard output failed after `whole` whole lines got out; the status.
int OutputFailedAfter(const std::ostream& out, std::ostream& err, std::uint64_t whole);

}  // namespace tarvolin::cli
