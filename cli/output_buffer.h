#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cli/reader_aware_buffer.h"

namespace tarvolin::cli {

// Standard output's buffer on either system: whole blocks as large as the
// buffer go out in writes of their own, so the buffer never splits a block of
// whole lines between two writes; once a write has failed nothing more is
// written. The system's write is each platform's own.
class OutputBuffer : public ReaderAwareBuffer {
public:
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    bool ReaderGone() const final { return readerGone_; }
    std::uint64_t BytesWritten() const final { return written_; }
    int WriteError() const final { return error_; }

protected:
    OutputBuffer();

    // One write of up to `size` bytes: how many went out, or none when it
    // failed, and then whether because the reader has gone and the errno.
    struct Written {
        std::size_t bytes;
        bool readerGone;
        int error = 0;
    };
    virtual Written WriteOnce(const char* text, std::size_t size) = 0;

    // Each final class calls it from its destructor, while WriteOnce is its own.
    bool WritePending();

    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char_type* text, std::streamsize size) override;
    int sync() override;

private:
    bool Write(const char* text, std::size_t size);

    std::vector<char> buffer_;
    std::uint64_t written_ = 0;
    bool failed_ = false;
    bool readerGone_ = false;
    int error_ = 0;
};

}  // namespace tarvolin::cli
