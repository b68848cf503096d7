#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "generator/engine/count_table.h"
#include "generator/engine/exact_draws.h"
#include "generator/random/random_source.h"
#include "generator/engine/string_model.h"
#include "generator/engine/string_statistics.h"
#include "generator/random/uniform_draws.h"

namespace tarvolin {

// The three exact ways to draw a request's password. Each gives every
// conforming sequence of table entries the same probability; they differ in
// cost only, and the engine picks the cheapest for the request.
enum class SamplingMethod {
    // Independent draws from the tables, whole attempts repeated until one
    // conforms: cheapest where most attempts do.
    Attempts,
    // The rank of the password among all conforming ones, drawn uniformly
    // and unranked through the exact counts: bounded time whatever the
    // acceptance, and randomness spent equals the entropy.
    Counts,
    // Counts of the run limit alone, then attempts until the requirements
    // are met: for long passwords under a run limit, where the counts of
    // every requirement would be large and the requirements are met all but
    // surely.
    CountsThenCheck,
};

// A request made ready once for a run: its model, its statistics (which
// give --entropy) and the method that draws it.
struct PreparedRequest {
    StringModel model;
    StringStatistics stats;
    SamplingMethod method;
};

// Why a request cannot be made ready: it asks for more than the model
// tracks or than any method draws in bounded time, or nothing conforms.
enum class RequestRefusal { TooComplex, NoPassword };

// `passwords` is how many will be drawn, which the choice of method weighs:
// the counts' setup is shared by all of them. A method is chosen only if its
// estimated time per password stays within the engine's bound. The estimates
// are rough on purpose: they only pick among exact methods.
std::variant<PreparedRequest, RequestRefusal> Prepare(const StringRequest& request,
                                                      std::uint64_t passwords);

// One request's sampler.
class StringEngine {
public:
    explicit StringEngine(const PreparedRequest& prepared);
    // A satisfiable request that fits the model, with the method given, for tests.
    StringEngine(const StringRequest& request, SamplingMethod method);

    SamplingMethod Method() const { return method_; }

    // One password into `password` (storage reused) from `draws`, a
    // UniformDraws fed by `nextByte`; false with `password` empty when
    // `nextByte` fails. The counts' draws are from [0, m), m at most
    // 2^kDrawBits.
    template <int kDrawBits, typename Draws, typename NextByte>
    bool Sample(std::string& password, Draws& draws, NextByte& nextByte)
    {
        auto draw = [&](std::uint32_t m) { return draws.Draw(m, nextByte); };
        switch (method_) {
        case SamplingMethod::Attempts:
            password.resize(model_.Request().length);
            if (DrawAttempts(model_, fewest_, counts_, password.data(), 0, 1, draws, nextByte) ==
                0) {
                password.clear();
                return false;
            }
            return true;
        case SamplingMethod::Counts:
        case SamplingMethod::CountsThenCheck: {
            const StringModel& counted = method_ == SamplingMethod::Counts ? model_ : *free_;
            for (;;) {
                if (!DrawAtMost<kDrawBits>(maxRank_, rank_, draw)) {
                    password.clear();
                    return false;
                }
                UnrankPassword(counted, *table_, rank_, scratch_, password);
                if (method_ == SamplingMethod::Counts || MeetsRequirements(password)) {
                    return true;
                }
            }
        }
        }
        return false;
    }

    // Up to `count` passwords at out, out + stride, ..., each of the
    // request's length; how many were made, fewer only when `nextByte`
    // fails. The same passwords, drawn the same way, as `count` calls of
    // Sample; attempts are drawn in one run.
    template <int kDrawBits, typename Draws, typename NextByte>
    std::size_t SampleMany(char* out, std::size_t stride, std::size_t count, Draws& draws,
                           NextByte& nextByte)
    {
        if (method_ == SamplingMethod::Attempts) {
            return DrawAttempts(model_, fewest_, counts_, out, stride, count, draws, nextByte);
        }
        for (std::size_t made = 0; made < count; ++made) {
            if (!Sample<kDrawBits>(unranked_, draws, nextByte)) {
                return made;
            }
            std::copy(unranked_.begin(), unranked_.end(), out + made * stride);
        }
        return count;
    }

private:
    void Build();
    bool MeetsRequirements(const std::string& password) const;

    StringModel model_;
    std::vector<std::uint32_t> fewest_;
    EntryCounts counts_;
    SamplingMethod method_;
    std::optional<StringModel> free_;  // the request less its requirements
    std::optional<CountTable> table_;
    std::vector<std::uint32_t> maxRank_;  // the number of passwords less one
    std::vector<std::uint32_t> rank_;
    std::vector<std::uint32_t> scratch_;  // a product of the unranking
    std::string unranked_;                // SampleMany's password before it is placed
};

// Passwords of a request from a random source. Leftover randomness of one
// draw carries over to the next, also across passwords, which keeps the
// bytes read close to the entropy delivered.
class StringSampler {
public:
    // `random` must outlive the sampler.
    StringSampler(const PreparedRequest& prepared, RandomSource& random)
        : engine_(prepared), random_(random)
    {
    }

    // One password into `password` (storage reused); false and empty when
    // the random source has failed.
    bool Generate(std::string& password)
    {
        SourceBytes bytes{random_};
        return engine_.Sample<31>(password, draws_, bytes);
    }

    // Up to `count` passwords at out, out + stride, ...; how many were made,
    // fewer only when the random source has failed. The same passwords as
    // `count` calls of Generate, for less per password.
    std::size_t Generate(char* out, std::size_t stride, std::size_t count)
    {
        SourceBytes bytes{random_};
        return engine_.SampleMany<31>(out, stride, count, draws_, bytes);
    }

    SamplingMethod Method() const { return engine_.Method(); }

private:
    // The source's bytes one at a time, or four at once for a refill.
    struct SourceBytes {
        RandomSource& source;
        std::optional<std::uint8_t> operator()() const { return source.NextByte(); }
        bool Word(std::uint32_t& word) const { return source.NextWord(word); }
    };

    StringEngine engine_;
    RandomSource& random_;
    UniformDraws<64, 32> draws_;
};

}  // namespace tarvolin
