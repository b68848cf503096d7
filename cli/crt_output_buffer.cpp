#include "cli/crt_output_buffer.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tarvolin::cli {

namespace {

// Windows reports a pipe closed by its reader as ERROR_NO_DATA; Wine, writing
// to a Unix pipe, as ERROR_PIPE_NOT_CONNECTED; some writers see ERROR_BROKEN_PIPE.
constexpr std::array<unsigned long, 3> kReaderGoneErrors{ERROR_NO_DATA, ERROR_PIPE_NOT_CONNECTED,
                                                         ERROR_BROKEN_PIPE};

bool IsReaderGoneError(unsigned long error)
{
    return std::find(kReaderGoneErrors.begin(), kReaderGoneErrors.end(), error) !=
           kReaderGoneErrors.end();
}

}  // namespace

CrtOutputBuffer::CrtOutputBuffer(int fd) : fd_(fd), buffer_(1 << 16)
{
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

CrtOutputBuffer::~CrtOutputBuffer()
{
    WritePending();
}

CrtOutputBuffer::int_type CrtOutputBuffer::overflow(int_type c)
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

// A text as large as the buffer goes out in writes of its own, so that a
// block of whole lines is never split across two writes by the buffer.
std::streamsize CrtOutputBuffer::xsputn(const char_type* text, std::streamsize size)
{
    if (size < static_cast<std::streamsize>(buffer_.size())) {
        return std::streambuf::xsputn(text, size);
    }
    if (!WritePending() || !Write(text, static_cast<std::size_t>(size))) {
        return 0;
    }
    return size;
}

int CrtOutputBuffer::sync()
{
    return WritePending() ? 0 : -1;
}

bool CrtOutputBuffer::WritePending()
{
    const bool ok = Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return ok;
}

// Once a write has failed, nothing more is written: the stream is bad. The
// count is of our bytes, before text mode adds its CRs.
bool CrtOutputBuffer::Write(const char* text, std::size_t size)
{
    while (!failed_ && size > 0) {
        const int written = _write(fd_, text, static_cast<unsigned>(size));
        if (written <= 0) {
            failed_ = true;
            readerGone_ = written < 0 && IsReaderGoneError(_doserrno);
        } else {
            written_ += static_cast<std::uint64_t>(written);
            text += written;
            size -= static_cast<std::size_t>(written);
        }
    }
    return !failed_;
}

}  // namespace tarvolin::cli
