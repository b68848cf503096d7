#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace tarvolin::cli {

// Up to `maxBytes` bytes from the start of a regular file, fewer when it is
// shorter. Nothing when the path cannot be opened or read, or names anything
// else (a FIFO or pipe, a device such as /dev/zero or NUL, a directory): a read
// from those may block forever or return endless data. The type is checked on
// the opened handle, so the path cannot be swapped between check and read, and
// the open itself never waits for a writer.
std::optional<std::vector<std::uint8_t>> ReadRegularFileStart(const std::filesystem::path& path,
                                                              std::size_t maxBytes);

}  // namespace tarvolin::cli
