#include "generator/words/word_case.h"

#include <cassert>

namespace tarvolin {

namespace {

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string CasedWord(std::string_view word, WordCase form)
{
    assert(form != WordCase::Mixed && "Mixed is a draw between Lower and Title");
    std::string cased(word);
    for (char& c : cased) {
        c = form == WordCase::Upper ? AsciiUpper(c) : AsciiLower(c);
    }
    // A first character beyond ASCII starts with a byte no letter has, and stays.
    if (form == WordCase::Title && !cased.empty()) {
        cased[0] = AsciiUpper(cased[0]);
    }
    return cased;
}

}  // namespace tarvolin
