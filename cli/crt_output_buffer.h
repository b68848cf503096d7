#pragma once

#include <vector>

#include "cli/reader_aware_buffer.h"

namespace tarvolin::cli {

// Windows: writes to a C runtime descriptor, so its text mode still turns LF
// into CRLF as std::cout did, and reads the Win32 error of a failed write to
// tell whether the reader has gone.
class CrtOutputBuffer final : public ReaderAwareBuffer {
public:
    explicit CrtOutputBuffer(int fd);
    CrtOutputBuffer(const CrtOutputBuffer&) = delete;
    CrtOutputBuffer& operator=(const CrtOutputBuffer&) = delete;
    ~CrtOutputBuffer() override;

    bool ReaderGone() const override { return readerGone_; }
    std::uint64_t BytesWritten() const override { return written_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize size) override;
    int sync() override;

private:
    bool WritePending();
    bool Write(const char* text, std::size_t size);

    int fd_;
    std::vector<char> buffer_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool readerGone_ = false;
};

}  // namespace tarvolin::cli
