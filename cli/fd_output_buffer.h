#pragma once

#include "cli/output_buffer.h"

namespace tarvolin::cli {

// Linux: writes to a file descriptor, and tells a write refused with EPIPE
// (the reader has gone, when SIGPIPE is ignored and so does not end us) from
// other failures.
class FdOutputBuffer final : public OutputBuffer {
public:
    explicit FdOutputBuffer(int fd) : fd_(fd) {}
    ~FdOutputBuffer() override { WritePending(); }

protected:
    Written WriteOnce(const char* text, std::size_t size) override;

private:
    int fd_;
};

}  // namespace tarvolin::cli
