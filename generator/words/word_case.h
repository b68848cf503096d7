#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

// How a passphrase writes its words. Mixed draws Lower or Title for each word
// independently and uniformly.
enum class WordCase { Lower, Title, Upper, Mixed };

// `word` in one form (Lower, Title or Upper; not Mixed): all lower, the first
// character upper and the rest lower, or all upper. Only ASCII letters change.
std::string CasedWord(std::string_view word, WordCase form);

}  // namespace tarvolin
