#pragma once

// The engine's exactness, shown by running it on every possible input of a
// few bytes, each as likely as the other.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "generator/engine/string_sampler.h"
#include "generator/random/uniform_draws.h"

namespace tarvolin::test {

// Every input of `bytes` bytes; a draw that needs more than the input holds
// fails, as a source failing mid-draw does. A run that finishes early stands
// for all inputs sharing its prefix.
template <typename Run>
void ForEveryInput(int bytes, Run run)
{
    const std::uint32_t inputs = 1u << (8 * bytes);
    for (std::uint32_t input = 0; input < inputs; ++input) {
        int used = 0;
        const auto nextByte = [&]() -> std::optional<std::uint8_t> {
            if (used == bytes) {
                return std::nullopt;
            }
            return static_cast<std::uint8_t>(input >> (8 * used++));
        };
        run(nextByte);
    }
}

// Over the inputs of two bytes that finish, each password's share is exactly
// its weight over the total: every method spends the same draws on every
// outcome of an accepted pass, so finishing says nothing about which password
// it gave. A failed draw must leave no partial password.
inline void ExpectExactShares(StringEngine& engine,
                              const std::map<std::string, std::uint64_t>& weight,
                              std::uint64_t total)
{
    std::map<std::string, std::uint64_t> count;
    std::uint64_t finished = 0;
    std::string password;
    ForEveryInput(2, [&](auto& nextByte) {
        UniformDraws<16, 8> draws;
        password = "stale";
        if (!engine.Sample<8>(password, draws, nextByte)) {
            ASSERT_EQ(password, "") << "a failed source left a partial password";
            return;
        }
        ++count[password];
        ++finished;
    });
    ASSERT_EQ(count.size(), weight.size());
    for (const auto& [p, n] : count) {
        const auto expected = weight.find(p);
        ASSERT_NE(expected, weight.end()) << "does not conform: " << p;
        EXPECT_EQ(n * total, expected->second * finished) << p;
    }
    // A good share of the inputs finish, some several attempts deep. Table
    // entries are drawn a batch ahead, which two bytes hold less often.
    EXPECT_GT(finished, 65536u / 32);
}

}  // namespace tarvolin::test
