#include "generator/strength.h"

#include <cmath>

#include "generator/alphabet.h"
#include "generator/password_generator.h"

namespace tarvolin {

namespace {

// A distribution over characters in which every outcome has one of two
// probabilities: `heavyCount` outcomes of `heavy` and `lightCount` of `light`.
struct CharDistribution {
    int heavyCount;
    double heavy;
    int lightCount;
    double light;

    // Sum of p * log2(p) over the outcomes (the negated Shannon entropy).
    double PLogP() const
    {
        return heavyCount * heavy * std::log2(heavy) + lightCount * light * std::log2(light);
    }
    double Entropy() const { return -PLogP(); }
    double MaxP() const { return heavy; }
};

constexpr int kLetters = 52;
constexpr int kCaseLetters = 26;
constexpr int kAlnum = 62;
constexpr int kDigits = 10;

// First character: a letter. Upper or lower case makes it one of 26 (each case
// mapping folds two draws onto one letter), both cases one of 52.
CharDistribution FirstLetter(std::int32_t caseMode)
{
    const int n = caseMode == CASE_BOTH ? kLetters : kCaseLetters;
    return {n, 1.0 / n, 0, 1.0};
}

// Any later character, over all 92 outcomes before any symbol rule.
CharDistribution AnyCharacter(std::int32_t caseMode)
{
    const double unit = 1.0 / kAlphabetSize;
    if (caseMode == CASE_BOTH) {
        return {kAlphabetSize, unit, 0, 1.0};
    }
    return {kCaseLetters, 2 * unit, kDigits + kSymbolCount, unit};
}

// A later character conditioned on not being a symbol (62 of 92 draws).
CharDistribution NonSymbol(std::int32_t caseMode)
{
    const double unit = 1.0 / kAlnum;
    if (caseMode == CASE_BOTH) {
        return {kAlnum, unit, 0, 1.0};
    }
    return {kCaseLetters, 2 * unit, kDigits, unit};
}

Strength RequiredStrength(std::uint32_t length, std::int32_t caseMode)
{
    // Independent characters conditioned on at least one symbol among the
    // n = length - 1 after the first. With r the chance that one of them is
    // not a symbol, the condition holds with Z = 1 - r^n, and
    //   H = log2 Z - (sum over accepted x of p(x) log2 p(x)) / Z,
    // where the sum is the one over all x minus the one over symbol-free x.
    const double n = length - 1.0;
    const CharDistribution first = FirstLetter(caseMode);
    const CharDistribution rest = AnyCharacter(caseMode);
    const double symbolP = static_cast<double>(kSymbolCount) / kAlphabetSize;
    const double r = 1.0 - symbolP;
    const double z = -std::expm1(n * std::log1p(-symbolP));

    // Sum of q log2 q over the non-symbol characters only.
    const double nonSymbolPLogP =
        rest.PLogP() - kSymbolCount * (1.0 / kAlphabetSize) * std::log2(1.0 / kAlphabetSize);
    const double allPLogP = first.PLogP() + n * rest.PLogP();
    const double symbolFreePLogP =
        std::pow(r, n) * first.PLogP() + n * std::pow(r, n - 1) * nonSymbolPLogP;
    const double acceptedPLogP = allPLogP - symbolFreePLogP;

    // The likeliest accepted password: the likeliest letters everywhere but
    // one position, which holds a symbol.
    const double log2MaxP = std::log2(first.MaxP()) + (n - 1) * std::log2(rest.MaxP()) +
                            std::log2(1.0 / kAlphabetSize) - std::log2(z);
    return {std::log2(z) - acceptedPLogP / z, -log2MaxP};
}

}  // namespace

std::optional<Strength> ComputeStrength(const PasswordSettings& settings)
{
    if (CheckSettings(settings) != Problem::None) {
        return std::nullopt;
    }
    const double length = settings.length;
    switch (settings.symbolMode) {
    case SYMBOLS_ONLY: {
        const double bits = length * std::log2(static_cast<double>(kSymbolCount));
        return Strength{bits, bits};
    }
    case SYMBOLS_NONE: {
        const CharDistribution first = FirstLetter(settings.caseMode);
        const CharDistribution rest = NonSymbol(settings.caseMode);
        return Strength{first.Entropy() + (length - 1) * rest.Entropy(),
                        -std::log2(first.MaxP()) - (length - 1) * std::log2(rest.MaxP())};
    }
    default: return RequiredStrength(settings.length, settings.caseMode);
    }
}

}  // namespace tarvolin
