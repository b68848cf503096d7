/*
 * Turns the text of --min-entropy into a target and picks the shortest length that reaches it.
 * ReadEntropyTarget keeps the typed text beside the parsed bits, so that messages quote what the
 * user wrote. LengthForEntropy asks ShortestLengthReaching for a length. When no length reached
 * the goal, it returns `longest` if no length gave any strength at all. Otherwise it returns a
 * plural message naming the most min-entropy seen and the length that gave it.
 */
#include "cli/min_entropy.h"

#include "cli/format.h"
#include "cli/language.h"
#include "cli/run_texts.h"
#include "generator/policy/entropy_length.h"

namespace tarvolin::cli {

std::optional<EntropyTarget> ReadEntropyTarget(std::string_view text)
{
    const auto bits = BitsUp(text);
    // Text that BitsUp cannot read is refused, and so is a value not above a default FixedBits, so
    // every target that is made passes that bound.
    if (!bits || *bits <= FixedBits{}) {
        return std::nullopt;
    }
    return EntropyTarget{*bits, std::string(text)};
}

std::variant<std::uint32_t, std::string> LengthForEntropy(const StringRequest& shape,
                                                          std::uint32_t shortest,
                                                          std::uint32_t longest,
                                                          const EntropyTarget& goal,
                                                          LengthsOf lengths)
{
    const EntropyLength found = ShortestLengthReaching(shape, shortest, longest, goal.bits);
    if (found.reached) {
        return found.reached->length;
    }
    // No length in the range gave a strength at all. Returning `longest` lets the request run
    // there and report its own refusal.
    if (!found.most) {
        return longest;
    }
    const std::uint32_t at = found.most->length;
    const std::string& target = goal.text;
    const std::string most = BitsDown(found.most->strength.minEntropyBits);
    const std::string length = std::to_string(at);
    // The plural follows `at`, the length. With at = 1 the singular "character" is picked, and
    // with at = 12 the plural. Only the wording before the colon differs between the rules case
    // and the settings case.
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
