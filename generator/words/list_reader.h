#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "generator/words/word_case.h"
#include "generator/words/word_list.h"

namespace tarvolin {

// The most code points a word holds, in NFC, and the most words a list
// holds: past them a list is refused rather than held in memory.
inline constexpr std::size_t kMaxWordPoints = 64;
inline constexpr std::size_t kMaxListWords = 1048576;  // 2^20

// Why a user's word list is refused; `line` counts from 1 (0 for
// TooFewWords, which no one line causes), `point` is the character at fault.
struct UserListProblem {
    enum Kind {
        NotUtf8,             // line `line` is not valid UTF-8
        ControlCharacter,    // a control character, `point`
        FormatCharacter,     // a format character (Cf), `point`: U+200B, U+FEFF inside the file
        OtherSpace,          // a space other than U+0020, `point`: U+00A0
        UnattachedMark,      // the word begins with a combining mark, `point`
        ComposesWithBefore,  // the word begins with `point`, which joins what comes before it
        WordTooLong,         // more than kMaxWordPoints code points in NFC
        SeparatorCharacter,  // a character of the separator set, `point`, in a form of the word
        Duplicate,           // the same as line `firstLine` in NFC and the case mode
        TooManyWords,        // word kMaxListWords + 1 is on line `line`
        TooFewWords,         // fewer than 2 words in all
    };
    Kind kind = TooFewWords;
    std::size_t line = 0;
    std::size_t firstLine = 0;
    char32_t point = 0;
};

// A word list from a file's bytes: UTF-8, one word a line; a line may end in
// CR LF, and lines of blanks only are skipped. `separators` is the UTF-8 text
// of the separator set; `wordCase` the case mode the words will be written
// in.
// A byte order mark at the start is skipped. Blanks around a word (spaces,
// tabs, ideographic spaces U+3000) are not part of it. Each word is put in
// NFC; one a person could not see whole, or that would not stay itself next
// to a separator or another word, is refused (generator/text/hidden_characters.h).
// A word holds a separator when any form the case mode writes it in does,
// and two words are one when a form of each is the same string. The first
// problem in the file's order is the one reported.
std::variant<WordList, UserListProblem> ReadUserList(std::string_view bytes,
                                                     std::string_view separators,
                                                     WordCase wordCase);

}  // namespace tarvolin
