#pragma once

// The engine's exactness, shown by running it on every possible input of a
// few bytes, each as likely as the other.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

// Whether a table of the request lists a character more than once, so that
// which of its entries gave it is given back.
inline bool ListsACharacterTwice(const StringRequest& r)
{
    for (const std::string* table : {&r.first, &r.later}) {
        for (std::size_t i = 0; i < table->size(); ++i) {
            if (table->find((*table)[i], i + 1) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

// Draws that record each copy the engine gives back (UniformDraws::Keep)
// instead of taking it: what they read then depends on no outcome, as taking
// copies back is what makes reads depend on the password. That taking a
// uniform, independent number back keeps the draws exact is shown apart.
struct RecordingDraws : UniformDraws<16, 8> {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> kept;  // (k, index)
    void Keep(std::uint32_t k, std::uint32_t index) { kept.emplace_back(k, index); }
};

// Over the inputs of two bytes that finish, each password's share is exactly
// its weight over the total: every method spends the same draws on every
// outcome of an accepted pass, so finishing says nothing about which password
// it gave. And the copies given back are what may be taken: among the runs
// that give a password with the same sequence of k, every tuple of indices is
// as frequent as the other, so they say nothing of the password. A failed
// draw must leave no partial password.
inline void ExpectExactShares(StringEngine& engine,
                              const std::map<std::string, std::uint64_t>& weight,
                              std::uint64_t total, bool copiesGiven)
{
    std::map<std::string, std::uint64_t> count;
    // Per password and sequence of k, how often each tuple of indices came.
    using Ks = std::vector<std::uint32_t>;
    std::map<std::pair<std::string, Ks>, std::map<Ks, std::uint64_t>> copies;
    std::uint64_t finished = 0;
    std::string password;
    ForEveryInput(2, [&](auto& nextByte) {
        RecordingDraws draws;
        password = "stale";
        if (!engine.Sample<8>(password, draws, nextByte)) {
            ASSERT_EQ(password, "") << "a failed source left a partial password";
            return;
        }
        ++count[password];
        ++finished;
        Ks ks, indices;
        for (const auto& [k, index] : draws.kept) {
            ASSERT_LT(index, k);
            if (k > 1) {
                ks.push_back(k);
                indices.push_back(index);
            }
        }
        ++copies[{password, ks}][indices];
    });
    ASSERT_EQ(count.size(), weight.size());
    for (const auto& [p, n] : count) {
        const auto expected = weight.find(p);
        ASSERT_NE(expected, weight.end()) << "does not conform: " << p;
        EXPECT_EQ(n * total, expected->second * finished) << p;
    }
    bool anyGiven = false;
    for (const auto& [key, tuples] : copies) {
        std::uint64_t all = 1;
        for (const std::uint32_t k : key.second) {
            all *= k;
        }
        anyGiven = anyGiven || all > 1;
        EXPECT_EQ(tuples.size(), all) << key.first << ": some tuple of copies never came";
        for (const auto& [indices, n] : tuples) {
            EXPECT_EQ(n, tuples.begin()->second) << key.first << ": copies tell of the password";
        }
    }
    EXPECT_EQ(anyGiven, copiesGiven);
    // A good share of the inputs finish, some several attempts deep. Table
    // entries are drawn a batch ahead, which two bytes hold less often.
    EXPECT_GT(finished, 65536u / 32);
}

}  // namespace tarvolin::test
