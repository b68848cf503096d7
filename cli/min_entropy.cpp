#include "cli/min_entropy.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/format.h"
#include "cli/language.h"
#include "cli/run_texts.h"
#include "generator/policy/entropy_length.h"

namespace tarvolin::cli {

namespace {

// The target as the user wrote it, give or take zeros: 80.5, 64, 1000000.
std::string Shortest(double value)
{
    // The longest double in fixed notation has 309 digits before the point.
    std::array<char, 400> text{};
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ptr;
    return std::string(text.data(), end);
}

}  // namespace

std::variant<std::uint32_t, std::string> LengthForEntropy(const StringRequest& shape,
                                                          std::uint32_t shortest,
                                                          std::uint32_t longest, double bits,
                                                          LengthsOf lengths)
{
    const EntropyLength found = ShortestLengthReaching(shape, shortest, longest, bits);
    if (found.reached) {
        return found.reached->length;
    }
    if (!found.most) {
        return longest;
    }
    const std::uint32_t at = found.most->length;
    const std::string target = Shortest(bits);
    const std::string most = BitsDown(found.most->strength.minEntropyBits);
    const std::string length = std::to_string(at);
    if (lengths == LengthsOf::Rules) {
        return Format(TranslatePlural("No length that the rules allow reaches --min-entropy %1$s: "
                                      "the most is %2$s bits, with %3$s character.",
                                      "No length that the rules allow reaches --min-entropy %1$s: "
                                      "the most is %2$s bits, with %3$s characters.",
                                      at),
                      {target, most, length});
    }
    return Format(TranslatePlural("No length reaches --min-entropy %1$s: the most is %2$s bits, "
                                  "with %3$s character.",
                                  "No length reaches --min-entropy %1$s: the most is %2$s bits, "
                                  "with %3$s characters.",
                                  at),
                  {target, most, length});
}

}  // namespace tarvolin::cli
