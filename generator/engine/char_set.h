#pragma once

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvolin {

// Character codes below this are ASCII; a CharSet holds one bit for each.
inline constexpr int kAsciiLimit = 128;

// The printable ASCII characters a password may hold, space excluded.
inline constexpr char kFirstPrintable = '!';
inline constexpr char kLastPrintable = '~';

constexpr bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < kAsciiLimit;
}

// A set of ASCII characters; bytes outside ASCII are never members.
class CharSet {
public:
    CharSet() = default;
    explicit CharSet(std::string_view chars) { Add(chars); }

    // Every character from `first` to `last`, both included.
    static CharSet Range(char first, char last)
    {
        CharSet set;
        for (int c = static_cast<unsigned char>(first); c <= static_cast<unsigned char>(last);
             ++c) {
            set.bits_.set(static_cast<std::size_t>(c));
        }
        return set;
    }

    bool Has(char c) const { return IsAscii(c) && bits_.test(static_cast<unsigned char>(c)); }
    void Add(char c)
    {
        if (IsAscii(c)) {
            bits_.set(static_cast<unsigned char>(c));
        }
    }
    void Add(std::string_view chars)
    {
        for (const char c : chars) {
            Add(c);
        }
    }
    void Remove(char c)
    {
        if (IsAscii(c)) {
            bits_.reset(static_cast<unsigned char>(c));
        }
    }
    bool Empty() const { return bits_.none(); }
    std::size_t Size() const { return bits_.count(); }

    // The members in ascending order.
    std::string Chars() const
    {
        std::string chars;
        for (int c = 0; c < kAsciiLimit; ++c) {
            if (bits_.test(static_cast<std::size_t>(c))) {
                chars.push_back(static_cast<char>(c));
            }
        }
        return chars;
    }

    CharSet& operator|=(const CharSet& other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    CharSet& operator&=(const CharSet& other)
    {
        bits_ &= other.bits_;
        return *this;
    }
    friend CharSet operator|(CharSet a, const CharSet& b) { return a |= b; }
    friend CharSet operator&(CharSet a, const CharSet& b) { return a &= b; }
    // The members of `a` that are not in `b`.
    friend CharSet operator-(CharSet a, const CharSet& b)
    {
        a.bits_ &= ~b.bits_;
        return a;
    }
    friend bool operator==(const CharSet&, const CharSet&) = default;

private:
    std::bitset<kAsciiLimit> bits_;
};

}  // namespace tarvolin
