#pragma once

// The command line run in-process, with what it printed split into lines.

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"

namespace tarvolin::test {

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> lines;
};

// Standard output is captured unless `stdoutBuffer` stands in for it.
inline Outcome RunCliWith(const std::vector<std::string>& args,
                          const cli::RandomSourceFactory& factory,
                          std::streambuf* stdoutBuffer = nullptr)
{
    std::ostringstream captured;
    std::ostream out(stdoutBuffer != nullptr ? stdoutBuffer : captured.rdbuf());
    std::ostringstream err;
    const std::vector<std::string_view> views(args.begin(), args.end());
    Outcome outcome{cli::Run(views, out, err, factory), captured.str(), err.str(), {}};
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        outcome.lines.push_back(line);
    }
    return outcome;
}

}  // namespace tarvolin::test
