// The texts every kind of run may write beside its secrets.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/regular_file.h"
#include "generator/policy/strength.h"

namespace tarvolin::cli {

// The texts that the password and the passphrase runs share.

// The notes that --seed adds: its warning, and beside --entropy what the
// figures mean for a seeded run.
std::string SeedWarning();
std::string SeedEntropyNote();

// A usage error, and the line that follows every one.
std::string UsageError(std::string_view message);

// Why a file could not be read, as a message's clause.
std::string Reason(FileProblem problem);

// Bits to two decimals, rounded down, so that the most a request can reach
// never shows as the target it misses.
std::string BitsDown(double bits);

// The line that --entropy writes.
std::string FormatStrength(const Strength& strength);

// Standard output failed after `whole` whole lines got out: a reader that has
// gone wants no more output and no message; otherwise the message gives the
// system's reason (in its own words, which the C library translates) and the
// count. Returns the exit status.
int OutputFailedAfter(const std::ostream& out, std::ostream& err, std::uint64_t whole);

}  // namespace tarvolin::cli
