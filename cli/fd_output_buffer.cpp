#include "cli/fd_output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace tarvolin::cli {

FdOutputBuffer::FdOutputBuffer(int fd) : fd_(fd), buffer_(1 << 16)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdOutputBuffer::~FdOutputBuffer()
{
    WritePending();
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c)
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

// A text as large as the buffer goes out in one write of its own, so that a
// block of whole lines is never split across two writes by the buffer.
std::streamsize FdOutputBuffer::xsputn(const char_type* text, std::streamsize size)
{
    if (size < static_cast<std::streamsize>(buffer_.size())) {
        return std::streambuf::xsputn(text, size);
    }
    if (!WritePending() || !Write(text, static_cast<std::size_t>(size))) {
        return 0;
    }
    return size;
}

int FdOutputBuffer::sync()
{
    return WritePending() ? 0 : -1;
}

bool FdOutputBuffer::WritePending()
{
    const bool ok = Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
}

// Once a write has failed, nothing more is written: the stream is bad.
bool FdOutputBuffer::Write(const char* text, std::size_t size)
{
    while (!failed_ && size > 0) {
        const ssize_t n = ::write(fd_, text, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed_ = true;
            readerGone_ = n < 0 && errno == EPIPE;
            break;
        }
        written_ += static_cast<std::uint64_t>(n);
        text += n;
        size -= static_cast<std::size_t>(n);
    }
    return !failed_;
}

}  // namespace tarvolin::cli
