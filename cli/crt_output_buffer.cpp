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

int CrtOutputBuffer::sync()
{
    return WritePending() ? 0 : -1;
}

// Once a write has failed, nothing more is written: the stream is bad.
bool CrtOutputBuffer::WritePending()
{
    const char* next = pbase();
    while (!failed_ && next < pptr()) {
        const int written = _write(fd_, next, static_cast<unsigned>(pptr() - next));
        if (written <= 0) {
            failed_ = true;
            readerGone_ = written < 0 && IsReaderGoneError(_doserrno);
        } else {
            next += written;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !failed_;
}

}  // namespace tarvolin::cli
