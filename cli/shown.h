// How a message quotes text from outside: safe to print, and short.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolin::cli {

// Text from outside (an argument, a path, a name in the rules) as a message
// quotes it: what cannot be printed is written as its code, so that a quoted
// text can neither drive the terminal nor garble the message. A control
// character becomes \e (escape), \t, \n, \r or \xNN, a byte that is not
// UTF-8 \xNN; a character outside ASCII is kept where the output is UTF-8
// (C1 controls aside) and otherwise becomes U+NNNN. A backslash stays as it
// is, since it separates every Windows path.
std::string Shown(std::string_view text);

// A name or a value from outside, as Shown, cut after kShownNameLength
// characters with an ellipsis: a message quotes a word, not a whole text.
inline constexpr std::size_t kShownNameLength = 40;
std::string ShownName(std::string_view text);

// A character named by its code, U+00A0: for one a person may not see.
std::string CodePoint(char32_t point);

}  // namespace tarvolin::cli
