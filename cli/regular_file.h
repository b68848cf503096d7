#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace tarvolin::cli {

// Fills `buffer` from the start of a regular file and returns how many bytes
// it placed, fewer when the file is shorter. Nothing when the path cannot be
// opened or read, or names anything else (a FIFO or pipe, a device such as
// /dev/zero or NUL, a directory): a read from those may block forever or
// return endless data. The type is checked on the opened handle, so the path
// cannot be swapped between check and read, and the open itself never waits
// for a writer.
std::optional<std::size_t> ReadRegularFileStart(const std::filesystem::path& path,
                                                std::span<std::uint8_t> buffer);

}  // namespace tarvolin::cli
