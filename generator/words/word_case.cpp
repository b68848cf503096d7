#include "generator/words/word_case.h"

#include <algorithm>
#include <cassert>

#include "generator/text/nfc.h"
#include "generator/text/unicode_properties.h"
#include "generator/text/utf8.h"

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

// The built-in lists are ASCII: they take this path, byte by byte.
std::string AsciiCased(std::string_view word, WordCase form)
{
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

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

}  // namespace

std::string CasedWord(std::string_view word, WordCase form)
{
    assert(form != WordCase::Mixed && "Mixed is a draw between Lower and Title");
    if (IsAscii(word) || !IsValidUtf8(word)) {
        return AsciiCased(word, form);
    }
    std::u32string points = CodePoints(word);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t p = points[i];
        points[i] = form == WordCase::Upper             ? SimpleUpper(p)
                    : form == WordCase::Title && i == 0 ? SimpleTitle(p)
                                                        : SimpleLower(p);
    }
    // A mapping can leave marks that NFC orders or composes differently
    // (U+0345 upper-cases to a letter).
    return Utf8Of(Nfc(points));
}

std::vector<std::string> DrawnForms(std::string_view word, WordCase mode)
{
    if (mode != WordCase::Mixed) {
        return {CasedWord(word, mode)};
    }
    std::vector<std::string> forms{CasedWord(word, WordCase::Lower)};
    std::string title = CasedWord(word, WordCase::Title);
    if (title != forms[0]) {
        forms.push_back(std::move(title));
    }
    return forms;
}

}  // namespace tarvolin
