// Reading the start of a file that must be a regular one: settings and word lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

namespace tarvolin::cli {

// Why a file's start could not be read.
enum class FileProblem {
    None,
    NotFound,      // no such file, or a folder on the way is missing
    AccessDenied,  // the system refused us the file
    NotRegular,    // a folder, a FIFO or pipe, a device such as /dev/zero or NUL
    LinkLoop,      // too many symbolic links to follow
    ReadFailed,    // any other failure to open or read
};

struct FileStart {
    std::size_t size = 0;  // bytes placed; fewer than asked when the file is shorter
    FileProblem problem = FileProblem::None;
};

// Fills `buffer` from the start of a regular file. Anything else is refused
// unread: a read from those may block forever or return endless data. The
// type is checked on the opened handle, so the path cannot be swapped between
// check and read, and the open itself never waits for a writer.
FileStart ReadRegularFileStart(const std::filesystem::path& path, std::span<std::uint8_t> buffer);

}  // namespace tarvolin::cli
