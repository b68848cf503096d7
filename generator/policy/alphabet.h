#pragma once

// The password alphabet: 62 letters and digits and 30 symbols, all printable
// ASCII except space, backslash and right square bracket.

namespace tarvolin {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsLower(char c)
{
    return c >= 'a' && c <= 'z';
}
constexpr bool IsLetter(char c)
{
    return IsUpper(c) || IsLower(c);
}

// True for every byte that is neither a digit nor a letter, including bytes
// outside the alphabet.
constexpr bool IsSymbol(char c)
{
    return !IsDigit(c) && !IsLetter(c);
}

constexpr bool IsCandidate(char c)
{
    return c > ' ' && c < 127 && c != '\\' && c != ']';
}

// The classic-locale toupper and tolower: only ASCII letters change.
constexpr char ToUpperAscii(char c)
{
    return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char ToLowerAscii(char c)
{
    return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace tarvolin
