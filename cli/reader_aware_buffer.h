// Standard output's buffer as the run sees it: whether its reader has gone, and how much got out.
#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>

namespace tarvolin::cli {

// An output buffer that tells a write refused because its reader has gone (a
// pipe closed at the other end, as by `| head -1`) from other failures.
// Natively SIGPIPE ends the process at such a write unless it is ignored;
// then, and in tarvolin.exe, which has no SIGPIPE, the program stops just as
// quietly when its buffer says so.
// It also counts the bytes that reached the output, so that a failure can
// say how much of it did.
class ReaderAwareBuffer : public std::streambuf {
public:
    virtual bool ReaderGone() const = 0;
    virtual std::uint64_t BytesWritten() const = 0;
    // The C library's errno of the failed write, 0 when there is none.
    virtual int WriteError() const { return 0; }
};

// Whether `out` writes through a ReaderAwareBuffer whose reader has gone.
inline bool ReaderGone(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const ReaderAwareBuffer*>(out.rdbuf());
    return buffer != nullptr && buffer->ReaderGone();
}

// The bytes that reached the output through `out`, when its buffer counts them.
inline std::uint64_t BytesWritten(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const ReaderAwareBuffer*>(out.rdbuf());
    return buffer != nullptr ? buffer->BytesWritten() : 0;
}

// The errno of the write that failed through `out`, when its buffer knows it.
inline int WriteError(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const ReaderAwareBuffer*>(out.rdbuf());
    return buffer != nullptr ? buffer->WriteError() : 0;
}

}  // namespace tarvolin::cli
