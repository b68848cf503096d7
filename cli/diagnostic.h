// A message's line on standard error.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin::cli {

// A message as standard error shows it: one line after the program's name, as
// GNU programs write theirs, so that in a pipeline it says who complained.
inline std::string Diagnostic(std::string_view message)
{
    std::string line = "tarvolin: ";
    line += message;
    if (!line.ends_with('\n')) {
        line += '\n';
    }
    return line;
}

}  // namespace tarvolin::cli
