#pragma once

#include <ostream>
#include <streambuf>

namespace tarvolin::cli {

// An output buffer that tells a write refused because its reader has gone (a
// pipe closed at the other end, as by `| head -1`) from other failures.
// Natively SIGPIPE ends the process at such a write; tarvolin.exe has no
// SIGPIPE and stops just as quietly when its buffer says so.
class ReaderAwareBuffer : public std::streambuf {
public:
    virtual bool ReaderGone() const = 0;
};

// Whether `out` writes through a ReaderAwareBuffer whose reader has gone.
inline bool ReaderGone(const std::ostream& out)
{
    const auto* buffer = dynamic_cast<const ReaderAwareBuffer*>(out.rdbuf());
    return buffer != nullptr && buffer->ReaderGone();
}

}  // namespace tarvolin::cli
