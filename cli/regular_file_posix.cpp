/*
 * Reads the start of a regular file on POSIX. The path is opened once without blocking, and the
 * open descriptor's type is checked with fstat. Only then is it read into the caller's buffer,
 * until the buffer is full or the file ends. Descriptor closes the handle on every return path,
 * and ProblemOf turns errno into a FileProblem.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/regular_file.h"

namespace tarvolin::cli {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    // Negative when open failed; the destructor then closes nothing.
    int fd_;
};

FileProblem ProblemOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return FileProblem::NotFound;
    case EACCES:
    case EPERM: return FileProblem::AccessDenied;
    case ELOOP: return FileProblem::LinkLoop;
    // A socket, which open refuses outright, and a device without a driver.
    case ENXIO:
    case ENODEV:
    case EISDIR: return FileProblem::NotRegular;
    default: return FileProblem::ReadFailed;
    }
}

}  // namespace

FileStart ReadRegularFileStart(const std::filesystem::path& path, std::span<std::uint8_t> buffer)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return {0, ProblemOf(errno)};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return {0, ProblemOf(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {0, FileProblem::NotRegular};
    }
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t n = ::read(file.get(), buffer.data() + filled, buffer.size() - filled);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A read cut short by a signal is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            // A failure part-way drops what was already read: the size returned is 0.
            return {0, ProblemOf(errno)};
        }
        filled += static_cast<std::size_t>(n);
    }
    return {filled, FileProblem::None};
}

}  // namespace tarvolin::cli
