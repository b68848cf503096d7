#pragma once

#include <string>

namespace tarvolin::cli {

// What --help prints, in the user's language, with the limits the options
// enforce.
std::string HelpText();

// What --version prints: the version, then the copyright and the licence as
// LICENSE states them.
std::string VersionText();

}  // namespace tarvolin::cli
