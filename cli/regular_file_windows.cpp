#include <windows.h>

#include <memory>

#include "cli/regular_file.h"

namespace tarvolin::cli {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// FILE_TYPE_DISK alone also admits a volume opened as \\.\C:.
bool IsRegularFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace

std::optional<std::size_t> ReadRegularFileStart(const std::filesystem::path& path,
                                                std::span<std::uint8_t> buffer)
{
    // Opening a pipe, the console or NUL returns at once; only reading them
    // could block. A pipe's server may not act as us (SECURITY_IDENTIFICATION).
    const HANDLE opened = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
        nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const UniqueHandle file(opened);
    if (!IsRegularFile(file.get())) {
        return std::nullopt;
    }
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data() + filled,
                      static_cast<DWORD>(buffer.size() - filled), &read, nullptr)) {
            return std::nullopt;
        }
        if (read == 0) {
            break;
        }
        filled += read;
    }
    return filled;
}

}  // namespace tarvolin::cli
