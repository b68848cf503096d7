#include "cli/crt_output_buffer.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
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

CrtOutputBuffer::Written CrtOutputBuffer::WriteOnce(const char* text, std::size_t size)
{
    const int written = _write(fd_, text, static_cast<unsigned>(size));
    if (written > 0) {
        return {static_cast<std::size_t>(written), false};
    }
    return {0, written < 0 && IsReaderGoneError(_doserrno), written < 0 ? errno : EIO};
}

}  // namespace tarvolin::cli
