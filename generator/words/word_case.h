#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// How a passphrase writes its words. Mixed draws Lower or Title for each word
// independently and uniformly.
enum class WordCase { Lower, Title, Upper, Mixed };

// `word` (UTF-8, NFC) in one form (Lower, Title or Upper; not Mixed): every
// character by its simple lower-case mapping; the first by its title-case
// mapping and the rest lower; every character by its simple upper-case
// mapping. The mappings are Unicode's and ignore the locale (ılık and ilik
// both give ILIK). The result is in NFC. Text that is not UTF-8 has only its
// ASCII letters changed.
std::string CasedWord(std::string_view word, WordCase form);

// The strings a passphrase can write `word` as under `mode`, each once: its
// one form, or under Mixed the lower form and then the title form where it
// differs (a word that starts with no cased letter has one form).
std::vector<std::string> DrawnForms(std::string_view word, WordCase mode);

}  // namespace tarvolin
