#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/engine/char_set.h"

namespace tarvolin {

// At least `count` characters of the password are members of `chars`.
struct Requirement {
    CharSet chars;
    std::uint32_t count = 1;
    friend bool operator==(const Requirement&, const Requirement&) = default;
};

// What the sampler draws from, whichever front end asked. A password is a
// sequence of table entries: one from `first` for the first position, one
// from `later` for each other. Every sequence whose characters meet every
// requirement and hold no character more than `maxConsecutive` times in a
// row is equally likely. A character listed twice in a table is so twice as
// likely, which is how the classic case folding weighs letters; a site's
// rules list each character once, so there every conforming string is
// equally likely.
struct StringRequest {
    std::uint32_t length = 0;
    std::string first;
    std::string later;
    std::vector<Requirement> requirements;
    std::uint32_t maxConsecutive = 0;  // 0: no limit

    friend bool operator==(const StringRequest&, const StringRequest&) = default;
};

}  // namespace tarvolin
