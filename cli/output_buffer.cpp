/*
 * Buffers standard output in 1 << 16 = 65536 bytes that are handed to the subclass's WriteOnce.
 * Each streambuf override funnels into WritePending, which sends the put area's bytes and resets
 * it, and into Write, which repeats partial writes and latches the first failure; after that
 * failure nothing more goes out.
 */
#include "cli/output_buffer.h"

#include <algorithm>

namespace tarvolin::cli {

OutputBuffer::OutputBuffer() : buffer_(1 << 16)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::int_type OutputBuffer::overflow(int_type c)
{
    if (!WritePending()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize OutputBuffer::xsputn(const char_type* text, std::streamsize size)
{
    // The base class copies a block smaller than the buffer into it and calls overflow when it
    // fills. A larger block first flushes the pending bytes, which keeps their order, and then
    // goes out directly.
    if (size < static_cast<std::streamsize>(buffer_.size())) {
        return std::streambuf::xsputn(text, size);
    }
    if (!WritePending() || !Write(text, static_cast<std::size_t>(size))) {
        return 0;
    }
    return size;
}

int OutputBuffer::sync()
{
    return WritePending() ? 0 : -1;
}

bool OutputBuffer::WritePending()
{
    const bool ok = Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
}

bool OutputBuffer::Write(const char* text, std::size_t size)
{
    while (!failed_ && size > 0) {
        const Written written = WriteOnce(text, size);
        if (written.bytes == 0) {
            failed_ = true;
            readerGone_ = written.readerGone;
            error_ = written.error;
        } else {
            // Never past the end, whatever a platform's count includes.
            const std::size_t bytes = std::min(written.bytes, size);
            written_ += bytes;
            text += bytes;
            size -= bytes;
        }
    }
    return !failed_;
}

}  // namespace tarvolin::cli
