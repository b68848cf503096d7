#pragma once

// What the fuzz targets share: an oracle failure aborts with its reason, so
// libFuzzer keeps the input and the replay driver names it.

#include <cstdio>
#include <cstdlib>

namespace tarvolin::fuzz {

inline void Check(bool holds, const char* target, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "%s oracle failed: %s\n", target, what);
        std::abort();
    }
}

}  // namespace tarvolin::fuzz
