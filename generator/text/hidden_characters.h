#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tarvolin {

// A character of a word or a separator that a person cannot see, or that
// would not stay itself once the passphrase is joined.
struct HiddenCharacter {
    enum Kind {
        Control,             // C0, DEL or C1
        Format,              // Cf: U+200B, U+FEFF, U+00AD, U+200D and the like
        OtherSpace,          // a space that is not U+0020: U+00A0, U+3000, U+2028
        UnattachedMark,      // a combining mark with no base before it
        ComposesWithBefore,  // the first character, which NFC would join to what precedes it
    };
    Kind kind = Control;
    char32_t point = 0;
    std::size_t index = 0;  // in code points, from 0
};

// The first such character of `points`, NFC text that is put after whatever
// the passphrase holds before it (a word, a separator). A mark can only lack
// a base at the start: any other character before it is one.
std::optional<HiddenCharacter> FirstHiddenCharacter(std::u32string_view points);

}  // namespace tarvolin
