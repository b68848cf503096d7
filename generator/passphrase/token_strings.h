/*
 * Keeps a list of strings in one byte buffer, with a vector of where each ends, and hands them out
 * as string_views. push_back appends the bytes and records the new end. operator[] slices between
 * the previous end and its own, and Iterator walks indices through it. A view points into bytes_,
 * so a later push_back that grows the buffer can leave it dangling.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin {

// Strings kept end to end in one block, read as views: the forms of a list
// are thousands of short words, which then take a few pages rather than a
// string object each.
class TokenStrings {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const TokenStrings* strings, std::size_t at) : strings_(strings), at_(at) {}
        std::string_view operator*() const { return (*strings_)[at_]; }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++at_;
            return before;
        }
        // Only the index is compared, so two iterators over the same list are equal at the same
        // position.
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const TokenStrings* strings_ = nullptr;
        std::size_t at_ = 0;
    };

    TokenStrings() = default;
    TokenStrings(std::initializer_list<std::string_view> strings)
    {
        for (const std::string_view s : strings) {
            push_back(s);
        }
    }

    void reserve(std::size_t count, std::size_t bytes)
    {
        ends_.reserve(count);
        bytes_.reserve(bytes);
    }
    void push_back(std::string_view s)
    {
        bytes_.append(s);
        // The end is kept in 32 bits, so the total bytes must stay below 2^32.
        ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const
    {
        // After pushing "ab" and "cde", ends_ is {2, 5}, and string 1 runs from byte 2 to byte 5.
        const std::uint32_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(from, ends_[i] - from);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    std::string bytes_;
    std::vector<std::uint32_t> ends_;  // where each string ends in bytes_
};

}  // namespace tarvolin
