#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvolin {

// Why a separator set is refused: each of its characters stands on its own
// between two words, so each is held to what a word is held to, and must
// already be in NFC. `index` counts the set's characters from 1; `point` is
// the character at fault (none for NotUtf8).
struct SeparatorProblem {
    enum Kind {
        NotUtf8,             // the set is not valid UTF-8
        ControlCharacter,    // a control character: a newline would break the passphrase
        FormatCharacter,     // Cf: U+200B, U+FEFF
        OtherSpace,          // a space other than U+0020: U+00A0
        UnattachedMark,      // a combining mark, which has no base of its own
        ComposesWithBefore,  // NFC would join it to the word before it: a conjoining jamo
        NotNfc,              // NFC writes it otherwise: U+212B for U+00C5
    };
    Kind kind = NotUtf8;
    std::size_t index = 0;
    char32_t point = 0;
};

// The first problem of `separators` (UTF-8; an empty set joins the words and
// has none).
std::optional<SeparatorProblem> CheckSeparators(std::string_view separators);

}  // namespace tarvolin
