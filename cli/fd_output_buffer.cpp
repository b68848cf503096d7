#include "cli/fd_output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace tarvolin::cli {

FdOutputBuffer::Written FdOutputBuffer::WriteOnce(const char* text, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::write(fd_, text, size);
        if (n > 0) {
            return {static_cast<std::size_t>(n), false};
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of nothing with no error is not expected of a file; it
        // still stops the output, as EIO would.
        return {0, n < 0 && errno == EPIPE, n < 0 ? errno : EIO};
    }
}

}  // namespace tarvolin::cli
