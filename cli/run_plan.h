// The shape that the plans of every kind of secret share.
#pragma once

#include <cstdint>
#include <functional>
#include <variant>

#include "cli/cli_app.h"
#include "cli/line_writer.h"
#include "generator/policy/settings_check.h"
#include "generator/policy/strength.h"
#include "generator/random/random_source.h"

namespace tarvolin::cli {

// How many lines a call made, and why it made no more when it stopped short.
struct Made {
    std::uint64_t count;
    Problem problem;
};

// Makes up to `n` secrets into the writer's block, as many as fit a write.
using MakeLines = std::function<Made(LineWriter& writer, std::uint64_t n)>;

// What every kind of run comes to once its options are read and its request
// made ready: the figures --entropy reports, and the maker of its lines for
// the random source the run opens next.
struct Plan {
    Strength strength;
    std::function<MakeLines(RandomSource& random)> open;
};

// A plan, or the exit status of a refusal whose message has gone out.
using Planned = std::variant<Plan, int>;

}  // namespace tarvolin::cli
