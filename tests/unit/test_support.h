#pragma once

// Helpers shared by the core's tests: the alphabet written out independently
// of the code under test, and random sources whose behaviour a test controls.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "generator/random_source.h"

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

// Repeats a fixed byte script; optionally fails from the (n+1)-th refill on.
class ScriptedSource final : public RandomSource {
public:
    explicit ScriptedSource(std::vector<std::uint8_t> script, int goodFills = -1)
        : script_(std::move(script)), goodFills_(goodFills)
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
            byte = script_[next_];
            next_ = (next_ + 1) % script_.size();
        }
        return true;
    }

private:
    std::vector<std::uint8_t> script_;
    std::size_t next_ = 0;
    int goodFills_;
    int fills_ = 0;
};

// A source that never delivers.
class FailingSource final : public RandomSource {
public:
    int fills() const { return fills_; }

protected:
    bool Fill(std::span<std::uint8_t>) override
    {
        ++fills_;
        return false;
    }

private:
    int fills_ = 0;
};

// Classic-LCG bytes that count refills: a fresh source is refilled on its
// first draw, so zero refills means nothing was drawn. After `goodFills`
// refills (if given) it fails.
class CountingSource final : public RandomSource {
public:
    explicit CountingSource(std::uint32_t seed, int goodFills = -1)
        : rand_(seed), goodFills_(goodFills)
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
            byte = static_cast<std::uint8_t>(rand_.Next() & 0xFF);
        }
        return true;
    }

private:
    ClassicRand rand_;
    int goodFills_;
    int fills_ = 0;
};

}  // namespace tarvolin::test
