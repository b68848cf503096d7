#pragma once

#include "generator/engine/string_sampler.h"

namespace tarvolin::bench {

// What the grids hold the engine to: every password or passphrase, the first
// included, within the engine's own bound, and at most this many random bytes
// read per byte of entropy delivered.
inline constexpr double kGoalMs = kPasswordBoundMs;
// Each passphrase after the first of a run.
inline constexpr double kGoalLaterMs = 1;
inline constexpr double kGoalBytesRatio = 1.10;

}  // namespace tarvolin::bench
