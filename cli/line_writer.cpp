/*
 * Gathers output lines into block_ and writes them out in batches, keeping track of how many whole
 * lines the stream took, so that a failure can report that count. Each addition is recorded in
 * pending_ as a run of lines of equal size, placed at an offset among all the bytes handed so far
 * (handed_). When the stream's buffer is a ReaderAwareBuffer, BytesWritten gives the bytes that
 * really went out. Otherwise a successful write counts every handed byte, and a failure counts
 * none.
 */
#include "cli/line_writer.h"

#include <algorithm>
#include <ostream>

#include "cli/reader_aware_buffer.h"
#include "cli/run_texts.h"

namespace tarvolin::cli {

LineWriter::LineWriter(std::ostream& out, std::ostream& err)
    : out_(out), err_(err), counts_(dynamic_cast<const ReaderAwareBuffer*>(out.rdbuf()) != nullptr)
{
}

char* LineWriter::AddLines(std::size_t n, std::size_t length)
{
    const std::size_t at = block_.size();
    // The new lines are filled with '\n', so the caller writes the first `length` bytes of each
    // and the newline stays last. The pointer is valid only until block_ next grows.
    block_.resize(at + n * (length + 1), '\n');
    Record(n, length + 1);
    return block_.data() + at;
}

void LineWriter::DropLines(std::size_t n)
{
    // Only lines of the last run can be dropped, so n must not exceed its count, and that run's
    // bytes must still be in block_.
    Lines& last = pending_.back();
    block_.resize(block_.size() - n * last.size);
    handed_ -= n * last.size;
    last.count -= n;
}

void LineWriter::AddLine(std::string_view line)
{
    block_.insert(block_.end(), line.begin(), line.end());
    block_.push_back('\n');
    Record(1, line.size() + 1);
}

std::size_t LineWriter::LinesThatFit(std::size_t length) const
{
    // At least one line is allowed even when block_ is full or a line is longer than kBlock. With
    // 10 bytes of room and lines of 4 characters, 2 lines fit.
    const std::size_t room = kBlock - std::min(kBlock, block_.size());
    return std::max(room / (length + 1), std::size_t{1});
}

void LineWriter::Record(std::uint64_t count, std::size_t size)
{
    // Runs merge only when they have the same size and touch. Three 9-byte lines added after a run
    // {0, 2, 9} turn it into {0, 5, 9}.
    if (!pending_.empty() && pending_.back().size == size && pending_.back().End() == handed_) {
        pending_.back().count += count;
    } else {
        pending_.push_back({handed_, count, size});
    }
    handed_ += count * size;
}

bool LineWriter::Write()
{
    if (block_.empty()) {
        return true;
    }
    const bool written =
        static_cast<bool>(out_.write(block_.data(), static_cast<std::streamsize>(block_.size())));
    block_.clear();
    if (!written) {
        return Failed();
    }
    // handed_ counts every byte since the writer began, so after a good write all lines handed so
    // far count as out.
    WholeLinesOut(counts_ ? BytesWritten(out_) : handed_);
    return true;
}

bool LineWriter::Finish()
{
    // A failed flush goes through Failed, which reports the failure and returns false.
    return Write() && (out_.flush() || Failed());
}

// The lines whose last byte is among the first `out` bytes handed; the runs
// wholly out leave `pending_`.
std::uint64_t LineWriter::WholeLinesOut(std::uint64_t out)
{
    while (!pending_.empty() && pending_.front().End() <= out) {
        linesOut_ += pending_.front().count;
        pending_.pop_front();
    }
    if (pending_.empty() || out <= pending_.front().start) {
        return linesOut_;
    }
    // Lines of a run that is only partly out. For the run {0, 5, 9} and 23 bytes out, (23 - 0) / 9
    // gives 2 whole lines.
    return linesOut_ + (out - pending_.front().start) / pending_.front().size;
}

bool LineWriter::Failed()
{
    // Without a byte count from the buffer, none of the bytes handed in are taken to have gone
    // out.
    OutputFailedAfter(out_, err_, WholeLinesOut(counts_ ? BytesWritten(out_) : 0));
    return false;
}

}  // namespace tarvolin::cli
