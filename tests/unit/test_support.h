#pragma once

// Helpers shared by the core's tests: the alphabet written out independently
// of the code under test, and random sources whose behaviour a test controls.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "generator/random/random_source.h"

namespace tarvolin::test {

inline bool IsAsciiDigit(unsigned char c)
{
    return c >= 48 && c <= 57;
}
inline bool IsAsciiUpper(unsigned char c)
{
    return c >= 65 && c <= 90;
}
inline bool IsAsciiLower(unsigned char c)
{
    return c >= 97 && c <= 122;
}
inline bool IsAsciiLetter(unsigned char c)
{
    return IsAsciiUpper(c) || IsAsciiLower(c);
}
inline bool IsNonAlnum(unsigned char c)
{
    return !IsAsciiDigit(c) && !IsAsciiLetter(c);
}

// The alphabet as its table of byte ranges.
inline bool InAlphabetTable(unsigned char c)
{
    return (c >= 33 && c <= 47) || (c >= 48 && c <= 57) || (c >= 58 && c <= 64) ||
           (c >= 65 && c <= 90) || c == 91 || (c >= 94 && c <= 96) || (c >= 97 && c <= 122) ||
           (c >= 123 && c <= 126);
}

// The 30 symbols, spelled out.
inline constexpr char kSymbols[] = "!\"#$%&'()*+,-./:;<=>?@[^_`{|}~";

// The runtime's case mapping in the classic locale, which every test program
// runs in unless it calls setlocale.
inline unsigned char Shape(unsigned char c, int caseMode)
{
    switch (caseMode) {
    case 0: return static_cast<unsigned char>(std::toupper(c));
    case 1: return static_cast<unsigned char>(std::tolower(c));
    default: return c;
    }
}

// Pearson's statistic of `counts` against the probabilities `expected`; cells
// of probability 0 must stay empty, so any count there makes it infinite.
inline double ChiSquare(std::span<const double> counts, std::span<const double> expected)
{
    double total = 0;
    for (const double c : counts) {
        total += c;
    }
    double statistic = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double e = expected[i] * total;
        if (e == 0) {
            statistic += counts[i] == 0 ? 0 : HUGE_VAL;
            continue;
        }
        statistic += (counts[i] - e) * (counts[i] - e) / e;
    }
    return statistic;
}

// The value that a chi-square statistic with `dof` degrees of freedom exceeds
// with probability 1e-6 (Wilson-Hilferty). The draws are seeded, so a test
// either passes or fails for good; the low level only keeps a sound
// generator from failing it by an unlucky seed.
inline double ChiSquareLimit(int dof)
{
    const double z = 4.7534;
    const double a = 2.0 / (9.0 * dof);
    return dof * std::pow(1.0 - a + z * std::sqrt(a), 3.0);
}

// Degrees of freedom of a comparison: the cells that can occur, less one.
inline int DegreesOfFreedom(std::span<const double> expected)
{
    int cells = 0;
    for (const double e : expected) {
        cells += e > 0;
    }
    return cells - 1;
}

// The base of the sources below: bytes from `next`, counting refills (a fresh
// source is refilled on its first draw, so zero refills means nothing was
// drawn), and failing after `goodFills` refills if that is not negative.
class ControlledSource : public RandomSource {
public:
    ControlledSource(std::function<std::uint8_t()> next, int goodFills)
        : next_(std::move(next)), goodFills_(goodFills)
    {
    }
    int fills() const { return fills_; }

protected:
    bool Fill(std::span<std::uint8_t> block) override
    {
        ++fills_;
        if (goodFills_ >= 0 && fills_ > goodFills_) {
            return false;
        }
        for (auto& byte : block) {
            byte = next_();
        }
        return true;
    }

private:
    std::function<std::uint8_t()> next_;
    int goodFills_;
    int fills_ = 0;
};

// Repeats a fixed byte script.
class ScriptedSource final : public ControlledSource {
public:
    explicit ScriptedSource(std::vector<std::uint8_t> script, int goodFills = -1)
        : ControlledSource(
              [script = std::move(script), at = std::size_t{0}]() mutable {
                  const std::uint8_t byte = script[at];
                  at = (at + 1) % script.size();
                  return byte;
              },
              goodFills)
    {
    }
};

// A source that never delivers.
class FailingSource final : public ControlledSource {
public:
    FailingSource() : ControlledSource([] { return std::uint8_t{0}; }, 0) {}
};

// The classic generator's bytes from a seed: like LcgRandomSource, but with
// its refills counted and an end that a test sets.
class SeededSource final : public ControlledSource {
public:
    explicit SeededSource(std::uint32_t seed, int goodFills = -1)
        : ControlledSource(
              [rand = ClassicRand(seed)]() mutable {
                  return static_cast<std::uint8_t>(rand.Next() & 0xFF);
              },
              goodFills)
    {
    }
};

}  // namespace tarvolin::test
