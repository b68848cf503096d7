#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "generator/words/word_case.h"
#include "generator/words/word_list.h"

namespace tarvolin {

// Why a user's word list is refused; `line` counts from 1 (0 for TooFewWords,
// which no one line causes).
struct ListProblem {
    enum Kind {
        NotUtf8,             // line `line` is not valid UTF-8
        EmptyWord,           // line `line` holds only blanks
        ControlCharacter,    // line `line` holds a control character
        SeparatorCharacter,  // line `line` holds a character of the separator set
        Duplicate,           // line `line` repeats line `firstLine` once the case mode is applied
        TooFewWords,         // fewer than 2 words in all
    };
    Kind kind = TooFewWords;
    std::size_t line = 0;
    std::size_t firstLine = 0;
};

// A word list from a file's bytes: UTF-8, one word a line; empty lines and a
// final newline are allowed, and a line may end in CR LF. `separators` is the
// UTF-8 text of the separator set; `wordCase` the case mode the words will be
// written in.
// A byte order mark at the start is skipped. Blanks around a word (spaces,
// tabs, ideographic spaces U+3000) are not part of it, those inside are; a
// control character is one of C0, DEL or C1. The first problem in the file's
// order is the one reported.
std::variant<WordList, ListProblem> ReadWordList(std::string_view bytes,
                                                 std::string_view separators, WordCase wordCase);

}  // namespace tarvolin
