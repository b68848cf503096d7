#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "generator/engine/cost_model.h"
#include "generator/engine/count_table.h"
#include "generator/engine/exact_draws.h"
#include "generator/engine/rank_steps.h"
#include "generator/random/random_source.h"
#include "generator/engine/string_model.h"
#include "generator/engine/string_statistics.h"
#include "generator/random/uniform_draws.h"

namespace tarvolin {

// The exact ways to draw a request's password, one shape: a candidate
// is drawn exactly under a relaxation of the request and kept if it passes
// the check of what was relaxed. A kept candidate is then uniform among the
// conforming sequences of table entries, since every one of them is as
// likely a candidate as the other and passes. The methods differ in cost
// only, and the engine picks the cheapest for the request.
enum class SamplingMethod {
    // Everything relaxed: independent draws from the tables, checked
    // against the whole request. Cheapest where most attempts conform.
    Attempts,
    // Nothing relaxed: the rank of the password among all conforming ones,
    // drawn uniformly and unranked through the exact counts; the check always
    // passes. Bounded time whatever the acceptance, and randomness spent
    // equals the entropy.
    Counts,
    // The requirements relaxed: the counts of the run limit alone, checked
    // against the requirements. For long passwords under a run limit, where
    // the counts of every requirement would be large and the requirements
    // are met all but surely.
    CountsThenCheck,
    // The run limit relaxed: the counts of the requirements alone, checked
    // against the run limit. For short passwords of many required
    // characters under a loose run limit, which the counts of both would
    // make large and which few conforming strings break.
    CountsThenCheckRuns,
};

// A request made ready once: its model, its statistics (which give
// --entropy), the method that draws it and the model its counts are of. The
// models are shared rather than copied: made once, they never change, and
// every sampler of the request reads the same ones.
struct PreparedRequest {
    std::shared_ptr<const StringModel> model;
    // The model itself under Counts, the request less what the method relaxes
    // under the checked counts; none under Attempts.
    std::shared_ptr<const StringModel> counted;
    StringStatistics stats;
    SamplingMethod method;
    // The estimated time of the first password, its preparation included.
    Cost estimate;
};

// The time a password may take at most, the first of a run included.
inline constexpr int kPasswordBoundMs = 10;

// Why a request cannot be made ready: nothing conforms, or it passes one of
// the engine's limits, the same whatever the run: more required characters
// than StringModel::kMaxRequiredCharacters, more combinations of what they
// still need than kMaxNeedStates, more states with the runs than kMaxStates,
// or no method that draws it within kPasswordBoundMs.
enum class RequestRefusal {
    NoPassword,
    TooManyRequiredCharacters,
    TooManyCombinations,
    TooManyStates,
    TooSlow,
};

// The units of work of unranking one password through the counts of `model`,
// whose table's work is `table` (CountTable::Estimate).
std::uint64_t UnrankWork(const StringModel& model, const CountTable::Work& table);

// The plan depends on the request alone: not on how many passwords a run
// draws, nor on the machine. A method is chosen only if its estimated time
// for the first password, its setup included, stays within the engine's
// bound. The estimates are rough on purpose: they only pick among exact
// methods.
std::variant<PreparedRequest, RequestRefusal> Prepare(const StringRequest& request);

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
        password.resize(model_->Request().length);
        if (SampleMany<kDrawBits>(password.data(), 0, 1, draws, nextByte) == 0) {
            password.clear();
            return false;
        }
        return true;
    }

    // Up to `count` passwords at out, out + stride, ..., each of the
    // request's length; how many were made, fewer only when `nextByte`
    // fails. The same passwords, drawn the same way, as `count` calls of
    // Sample; what a method sets up is set up once per call.
    template <int kDrawBits, typename Draws, typename NextByte>
    std::size_t SampleMany(char* out, std::size_t stride, std::size_t count, Draws& draws,
                           NextByte& nextByte)
    {
        if (method_ != SamplingMethod::Attempts) {
            return Kept(out, stride, count,
                        [&](char* to) { return DrawCounted<kDrawBits>(to, draws, nextByte); });
        }
        UseTables(model_->Request(), draws);
        if (!counts_) {
            return Kept(out, stride, count, [&](char* to) {
                return DrawLimitedAttempt(*model_, copies_, to, draws, nextByte);
            });
        }
        // The tables taken out once, so that the run keeps them in registers.
        const FreeTables tables(model_->Request(), *counts_);
        if (!copies_.any) {
            return Kept(out, stride, count, [&](char* to) {
                return DrawFreeAttempt(tables, DropCopies{}, DropCopies{}, to, draws, nextByte);
            });
        }
        const KeepCopies<Draws> first{copies_.first.data(), &draws};
        const KeepCopies<Draws> later{copies_.later.data(), &draws};
        return Kept(out, stride, count, [&](char* to) {
            return DrawFreeAttempt(tables, first, later, to, draws, nextByte);
        });
    }

private:
    // The one loop of every method: candidates from `candidate(to)`, each
    // drawn under the relaxation and checked, until `count` are kept or
    // randomness fails.
    template <typename Candidate>
    static std::size_t Kept(char* out, std::size_t stride, std::size_t count, Candidate&& candidate)
    {
        std::size_t made = 0;
        while (made < count) {
            const Attempt a = candidate(out + made * stride);
            if (a == Attempt::Failed) {
                break;
            }
            made += a == Attempt::Conforms ? 1 : 0;
        }
        return made;
    }

    // A candidate of the counts: a uniform rank unranked, then checked
    // against what was relaxed, if anything.
    template <int kDrawBits, typename Draws, typename NextByte>
    Attempt DrawCounted(char* to, Draws& draws, NextByte& nextByte)
    {
        auto draw = [&](std::uint32_t m) { return draws.Draw(m, nextByte); };
        const Attempt a = ranks_.Candidate<kDrawBits>(
            draw,
            [&](Limbs rank, Limbs scratch) {
                UnrankPassword(Counted(), *table_, rank, scratch, unranked_, unrankedCopies_);
                for (const EntryCopy& copy : unrankedCopies_) {
                    draws.Keep(copy.of, copy.index);
                }
            },
            [&] {
                return !(method_ == SamplingMethod::CountsThenCheck &&
                         !MeetsRequirements(unranked_)) &&
                       !(method_ == SamplingMethod::CountsThenCheckRuns &&
                         !WithinMaxConsecutive(unranked_));
            });
        if (a == Attempt::Conforms) {
            std::copy(unranked_.begin(), unranked_.end(), to);
        }
        return a;
    }

    const StringModel& Counted() const { return *counted_; }
    void Build();
    bool MeetsRequirements(const std::string& password) const;
    bool WithinMaxConsecutive(const std::string& password) const;

    std::shared_ptr<const StringModel> model_;
    // What attempts without a run limit add up, when they can.
    std::optional<EntryCounts> counts_;
    EntryCopies copies_;
    SamplingMethod method_;
    std::shared_ptr<const StringModel> counted_;  // as PreparedRequest's
    std::optional<CountTable> table_;
    RankDraws ranks_;
    std::string unranked_;                   // a counted candidate before it is placed
    std::vector<EntryCopy> unrankedCopies_;  // the entries it was drawn by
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
    StringEngine engine_;
    RandomSource& random_;
    UniformDraws<64, 32> draws_;
};

}  // namespace tarvolin
