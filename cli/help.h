#pragma once

#include <string>

namespace tarvolin::cli {

// What --help prints, in the user's language, with the limits the options
// enforce.
std::string HelpText();

}  // namespace tarvolin::cli
