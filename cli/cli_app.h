// The command line's whole run, callable in-process.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "generator/random/random_source.h"

namespace tarvolin::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the random source or a file failed
inline constexpr int kExitUsage = 2;    // bad arguments or a refused request

using RandomSourceFactory = std::function<std::unique_ptr<RandomSource>()>;

// What the run takes from the process beyond its arguments.
struct RunEnvironment {
    // The user's configuration file, read unless --config or --no-config
    // says otherwise; nothing: the user has none.
    std::optional<std::filesystem::path> userConfig;
};

// The whole command-line program minus process set-up, so tests can run it
// in-process. `makeSystemSource` stands in for the system CSPRNG.
int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource, const RunEnvironment& environment);

// The same with no user's configuration file, so that a test never reads
// the file of whoever runs it.
int Run(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err,
        const RandomSourceFactory& makeSystemSource);

}  // namespace tarvolin::cli
