#pragma once

#include "cli/output_buffer.h"

namespace tarvolin::cli {

// Windows: writes to a C runtime descriptor, so its text mode still turns LF
// into CRLF as std::cout did, and reads the Win32 error of a failed write to
// tell whether the reader has gone.
class CrtOutputBuffer final : public OutputBuffer {
public:
    explicit CrtOutputBuffer(int fd) : fd_(fd) {}
    ~CrtOutputBuffer() override { WritePending(); }

protected:
    // The count is of our bytes, before text mode adds its CRs.
    Written WriteOnce(const char* text, std::size_t size) override;

private:
    int fd_;
};

}  // namespace tarvolin::cli
