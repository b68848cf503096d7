#include <windows.h>

#include <memory>
#include <string>

#include "cli/regular_file.h"
#include "win32/file_error.h"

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

// The names Windows keeps for devices in every folder (CON, NUL, COM1, ...,
// with any extension), and paths in the device namespace (\\.\).
bool IsDeviceName(const std::filesystem::path& path)
{
    if (path.native().starts_with(L"\\\\.\\")) {
        return true;
    }
    std::wstring stem = path.filename().native();
    stem = stem.substr(0, stem.find(L'.'));
    for (wchar_t& c : stem) {
        c = c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    }
    static constexpr const wchar_t* kNames[] = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const wchar_t* name : kNames) {
        if (stem == name) {
            return true;
        }
    }
    const bool numbered =
        stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT"));
    return numbered && stem[3] >= L'1' && stem[3] <= L'9';
}

FileProblem ProblemOf(DWORD error)
{
    switch (win32::FileErrorOf(error)) {
    case win32::FileError::FileNotFound:
    case win32::FileError::PathNotFound:
    case win32::FileError::NetPathNotFound: return FileProblem::NotFound;
    case win32::FileError::AccessDenied: return FileProblem::AccessDenied;
    case win32::FileError::LinkLoop: return FileProblem::LinkLoop;
    default: return FileProblem::ReadFailed;
    }
}

}  // namespace

FileStart ReadRegularFileStart(const std::filesystem::path& path, std::span<std::uint8_t> buffer)
{
    // Opening a pipe, the console or NUL returns at once; only reading them
    // could block. A pipe's server may not act as us (SECURITY_IDENTIFICATION).
    const HANDLE opened = CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
        nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder cannot be opened as a file and says so as a refusal; a
        // device such as CON may not open for reading at all.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return {0, folder || IsDeviceName(path) ? FileProblem::NotRegular : ProblemOf(error)};
    }
    const UniqueHandle file(opened);
    if (!IsRegularFile(file.get())) {
        return {0, FileProblem::NotRegular};
    }
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data() + filled,
                      static_cast<DWORD>(buffer.size() - filled), &read, nullptr)) {
            return {0, ProblemOf(GetLastError())};
        }
        if (read == 0) {
            break;
        }
        filled += read;
    }
    return {filled, FileProblem::None};
}

}  // namespace tarvolin::cli
