/*
 * Scans code points in order and reports the first one that cannot be seen or would change when
 * joined after earlier text, with its kind and its index.
 */
#include "generator/text/hidden_characters.h"

#include "generator/text/unicode_properties.h"
#include "generator/text/utf8.h"

namespace tarvolin {

std::optional<HiddenCharacter> FirstHiddenCharacter(std::u32string_view points)
{
    using H = HiddenCharacter;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t p = points[i];
        // Controls are tested before the ASCII shortcut because C0 and DEL lie below 0x80.
        if (IsControlCharacter(p)) {
            return H{H::Control, p, i};
        }
        if (p < 0x80) {
            continue;  // the rest are letters, digits, symbols and U+0020
        }
        if (IsFormatCharacter(p)) {
            return H{H::Format, p, i};
        }
        if (IsOtherSpace(p)) {
            return H{H::OtherSpace, p, i};
        }
        if (i == 0 && IsCombiningMark(p)) {
            return H{H::UnattachedMark, p, i};
        }
        if (i == 0 && ComposesWithPrevious(p)) {
            return H{H::ComposesWithBefore, p, i};
        }
    }
    return std::nullopt;
}

}  // namespace tarvolin
