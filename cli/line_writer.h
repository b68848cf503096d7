#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace tarvolin::cli {

// Standard output for secrets, one a line: lines gather in a block that goes
// out in one write, so a long run costs little more than its draws; when a
// write fails, the message counts only the whole lines that reached the
// output, since a buffer further down may have taken lines it never wrote.
class LineWriter {
public:
    // About this many bytes go out in each write.
    static constexpr std::size_t kBlock = std::size_t{1} << 16;

    LineWriter(std::ostream& out, std::ostream& err);

    // Room for `n` lines of `length` characters at the end of the block,
    // their newlines in place; the caller writes line k at the pointer plus
    // k * (length + 1).
    char* AddLines(std::size_t n, std::size_t length);
    // Takes back the last `n` lines of the last AddLines, left unwritten.
    void DropLines(std::size_t n);
    void AddLine(std::string_view line);

    // Whether the block has reached the size of a write.
    bool Full() const { return block_.size() >= kBlock; }
    // How many lines of `length` characters fill the rest of the block; at
    // least one.
    std::size_t LinesThatFit(std::size_t length) const;

    // Writes the block; on a failure says so on `err` (unless the reader has
    // gone) and returns false. Finish also flushes.
    bool Write();
    bool Finish();

private:
    // Lines of one length handed to the output, from byte `start` of all it
    // was handed.
    struct Lines {
        std::uint64_t start;
        std::uint64_t count;
        std::size_t size;  // with the newline
        std::uint64_t End() const { return start + count * size; }
    };

    void Record(std::uint64_t count, std::size_t size);
    std::uint64_t WholeLinesOut(std::uint64_t out);
    bool Failed();

    std::ostream& out_;
    std::ostream& err_;
    // Whether `out_` counts the bytes that reach the output; one that does
    // not has taken all it was handed once a write succeeds.
    bool counts_;
    std::vector<char> block_;
    std::uint64_t handed_ = 0;  // bytes handed to `out_`, this block's included
    // Lines not yet known to be out, and the count of those that are.
    std::deque<Lines> pending_;
    std::uint64_t linesOut_ = 0;
};

}  // namespace tarvolin::cli
