#pragma once

#include <cstdint>

namespace tarvolin::cli {

// The messages' language, chosen once by main and again by the tests. The
// English texts are the catalog's ids: until UseUserLanguage is called, and
// wherever no catalog has a text, they are what a program shows.

// Chooses the language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as GNU
// programs do, and on Windows from the user's UI language when none of them
// is set. Only the messages and the character type follow the locale: the
// numbers, the case mapping and the alphabet are the same under every one.
void UseUserLanguage();

// `english` in the chosen language.
const char* Translate(const char* english);

// The form of `english` (for one) or `englishPlural` that `n` takes in the
// chosen language.
const char* TranslatePlural(const char* english, const char* englishPlural, std::uint64_t n);

// Whether the messages go out as UTF-8 (the character type of the chosen
// locale natively; always on Windows, whose console is set to UTF-8).
// Otherwise a quoted character outside ASCII is written as its code.
bool OutputIsUtf8();

}  // namespace tarvolin::cli
