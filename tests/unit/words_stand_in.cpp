// Until the words room's implementation is merged: the case forms, for the
// passphrase tests.
#include <cctype>

#include "generator/words/word_case.h"

namespace tarvolin {

std::string CasedWord(std::string_view word, WordCase form)
{
    std::string out(word);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x80) {
            continue;
        }
        const bool up = form == WordCase::Upper || (form == WordCase::Title && i == 0);
        out[i] = static_cast<char>(up ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

}  // namespace tarvolin
