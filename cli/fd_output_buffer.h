#pragma once

#include <vector>

#include "cli/reader_aware_buffer.h"

namespace tarvolin::cli {

// Linux: writes to a file descriptor, and tells a write refused with EPIPE
// (the reader has gone, when SIGPIPE is ignored and so does not end us) from
// other failures.
class FdOutputBuffer final : public ReaderAwareBuffer {
public:
    explicit FdOutputBuffer(int fd);
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;
    ~FdOutputBuffer() override;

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
