/*
 * Checks a separator set one code point at a time and returns the first that fails, with its index
 * from 1. Invalid UTF-8 refuses the whole set before any index exists; each point is then held to
 * FirstHiddenCharacter and must be unchanged by NFC.
 */
#include "generator/words/separator_check.h"

#include "generator/text/hidden_characters.h"
#include "generator/text/nfc.h"
#include "generator/text/utf8.h"

namespace tarvolin {

namespace {

SeparatorProblem::Kind KindOf(HiddenCharacter::Kind hidden)
{
    using S = SeparatorProblem;
    switch (hidden) {
    case HiddenCharacter::Control: return S::ControlCharacter;
    case HiddenCharacter::Format: return S::FormatCharacter;
    case HiddenCharacter::OtherSpace: return S::OtherSpace;
    case HiddenCharacter::UnattachedMark: return S::UnattachedMark;
    case HiddenCharacter::ComposesWithBefore: break;
    }
    return S::ComposesWithBefore;
}

}  // namespace

std::optional<SeparatorProblem> CheckSeparators(std::string_view separators)
{
    if (!IsValidUtf8(separators)) {
        return SeparatorProblem{SeparatorProblem::NotUtf8};
    }
    std::size_t index = 0;
    for (const char32_t point : CodePoints(separators)) {
        ++index;
        // Each point is passed alone, as a one-character view of the loop variable, so its
        // neighbours in the set never affect its verdict.
        const std::u32string_view alone(&point, 1);
        if (const auto hidden = FirstHiddenCharacter(alone)) {
            return SeparatorProblem{KindOf(hidden->kind), index, point};
        }
        if (Nfc(alone) != alone) {
            return SeparatorProblem{SeparatorProblem::NotNfc, index, point};
        }
    }
    return std::nullopt;
}

}  // namespace tarvolin
