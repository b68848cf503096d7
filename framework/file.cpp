/*
 * Reads and writes files for the framework, with failures returned as values. CBufferedFile wraps
 * one unshared handle and holds every write in memory until Close. CReplacingFile writes through
 * such a file under a temporary name in the target's folder, then moves it over the target. Each
 * failure fills a CFileException whose cause comes from the system error through
 * win32::FileErrorOf and picks its message from the table here.
 */
#include "framework/file.h"

#include <array>
#include <utility>

#include "framework/framework_res.h"
#include "framework/message_box.h"
#include "framework/module_path.h"
#include "win32/file_error.h"

namespace {

// Indexed by Cause, so the order must follow the enum's, from none to endOfFile.
constexpr std::array<UINT, CFileException::endOfFile + 1> kCauseTextIds{
    IDS_FW_FILE_NONE,           IDS_FW_FILE_GENERIC,
    IDS_FW_FILE_NOT_FOUND,      IDS_FW_FILE_BAD_PATH,
    IDS_FW_FILE_TOO_MANY_OPEN,  IDS_FW_FILE_ACCESS_DENIED,
    IDS_FW_FILE_INVALID_FILE,   IDS_FW_FILE_REMOVE_CURRENT_DIR,
    IDS_FW_FILE_DIRECTORY_FULL, IDS_FW_FILE_BAD_SEEK,
    IDS_FW_FILE_HARD_IO,        IDS_FW_FILE_SHARING_VIOLATION,
    IDS_FW_FILE_LOCK_VIOLATION, IDS_FW_FILE_DISK_FULL,
    IDS_FW_FILE_END_OF_FILE,
};

}  // namespace

CFileException::Cause CFileException::OsErrorToCause(DWORD osError)
{
    using win32::FileError;
    switch (win32::FileErrorOf(osError)) {
    case FileError::FileNotFound: return fileNotFound;
    case FileError::PathNotFound:
    case FileError::BadPath: return badPath;
    case FileError::TooManyOpenFiles: return tooManyOpenFiles;
    case FileError::AccessDenied:
    case FileError::WriteProtected: return accessDenied;
    case FileError::InvalidHandle: return invalidFile;
    case FileError::CurrentDirectory: return removeCurrentDir;
    case FileError::CannotMake: return directoryFull;
    case FileError::BadSeek: return badSeek;
    case FileError::HardwareError: return hardIO;
    case FileError::SharingViolation: return sharingViolation;
    case FileError::LockViolation: return lockViolation;
    case FileError::DiskFull: return diskFull;
    case FileError::EndOfFile: return endOfFile;
    // The classic causes have no words for these.
    case FileError::NetPathNotFound:
    case FileError::LinkLoop:
    case FileError::Other: break;
    }
    return genericException;
}

std::wstring CFileException::GetErrorMessage() const
{
    // at() throws std::out_of_range for a cause beyond endOfFile rather than reading past the
    // table.
    return FormatResourceString(kCauseTextIds.at(m_cause), m_strFileName);
}

void CFileException::ReportError() const
{
    AfxMessageBox(GetErrorMessage(), MB_OK | MB_ICONSTOP);
}

CBufferedFile::~CBufferedFile()
{
    // Whatever is still buffered is dropped, not written.
    Abandon();
}

bool CBufferedFile::Open(const std::wstring& path, unsigned flags, CFileException& error)
{
    // Reopening an open file drops its buffered writes first.
    Abandon();
    const bool write = flags & modeWrite;
    const DWORD disposition = (flags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    // Share mode 0: no other handle may open the file while this one holds it.
    m_hFile = CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        error = CFileException::FromOsError(GetLastError(), path);
        return false;
    }
    m_strPath = path;
    m_bWrite = write;
    return true;
}

bool CBufferedFile::Read(std::span<std::uint8_t> buffer, std::size_t& read, CFileException& error)
{
    read = 0;
    while (read < buffer.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(buffer.size() - read);
        if (!ReadFile(m_hFile, buffer.data() + read, want, &got, nullptr)) {
            // Any read failure gets the generic cause; the system error keeps the detail.
            error = CFileException(CFileException::genericException, GetLastError(), m_strPath);
            return false;
        }
        // A successful read of zero bytes is the end of the file, so `read` stays short.
        if (got == 0) {
            break;
        }
        read += got;
    }
    return true;
}

void CBufferedFile::Write(std::span<const std::uint8_t> data)
{
    // Nothing touches the disk here; Close writes it all in one call.
    m_buffer.insert(m_buffer.end(), data.begin(), data.end());
}

void CBufferedFile::WriteString(const std::string& text)
{
    Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool CBufferedFile::Close(CFileException& error)
{
    if (m_hFile == INVALID_HANDLE_VALUE) {
        return true;
    }
    // A file opened for reading has nothing to write, and flushing it would
    // fail: the system flushes only handles that may write.
    DWORD written = 0;
    // True for a read-only handle without writing; otherwise the whole buffer must go out in one
    // write (skipped when empty) and then be flushed.
    const bool ok =
        !m_bWrite ||
        ((m_buffer.empty() || (WriteFile(m_hFile, m_buffer.data(),
                                         static_cast<DWORD>(m_buffer.size()), &written, nullptr) &&
                               written == m_buffer.size())) &&
         FlushFileBuffers(m_hFile));
    // Taken before CloseHandle, which may set the last error again.
    const DWORD osError = ok ? 0 : GetLastError();
    m_buffer.clear();
    const bool closed = CloseHandle(std::exchange(m_hFile, INVALID_HANDLE_VALUE));
    if (!ok || !closed) {
        // When writing succeeded but closing failed, the error is CloseHandle's own.
        error = CFileException(CFileException::diskFull, ok ? GetLastError() : osError, m_strPath);
        return false;
    }
    return true;
}

void CBufferedFile::Abandon()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(std::exchange(m_hFile, INVALID_HANDLE_VALUE));
    }
    m_buffer.clear();
}

CReplacingFile::~CReplacingFile()
{
    // Open succeeded and Replace never ran: drop the unwritten data and remove the new file.
    if (!m_strTemp.empty()) {
        m_file.Abandon();
        DeleteFileW(m_strTemp.c_str());
    }
}

bool CReplacingFile::Open(CFileException& error)
{
    const auto fail = [&](DWORD osError) {
        error = CFileException::FromOsError(osError, m_strTarget);
        return false;
    };
    // The replace at the end would succeed on some systems even where the
    // target itself may not be written (Wine run as root replaces read-only
    // files): ask the target first, as Windows itself would answer.
    const DWORD attributes = GetFileAttributesW(m_strTarget.c_str());
    // A read-only target is refused with the access-denied error, naming the target.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return fail(ERROR_ACCESS_DENIED);
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Opened for writing without sharing, and closed unwritten at once.
        CBufferedFile probe;
        // Without modeCreate the probe opens the existing file without truncating it, so the test
        // leaves the target as it was; a locked or unwritable target fails here.
        if (!probe.Open(m_strTarget, CBufferedFile::modeWrite, error)) {
            return false;
        }
    }
    const std::wstring directory = PathDirectory(m_strTarget);
    std::wstring temp(MAX_PATH + 1, L'\0');
    // GetTempFileNameW takes a folder path of at most MAX_PATH - 14 characters, so a longer one is
    // refused as too long. Unique number 0 makes the system pick the name and create the empty
    // file.
    if (directory.size() >= MAX_PATH - 14 ||
        !GetTempFileNameW(directory.c_str(), L"orv", 0, temp.data())) {
        return fail(directory.size() >= MAX_PATH - 14 ? ERROR_FILENAME_EXCED_RANGE
                                                      : GetLastError());
    }
    // Cut to the name that comes before its terminator.
    temp.resize(wcslen(temp.c_str()));
    m_strTemp = temp;
    CFileException tempError;
    if (!m_file.Open(m_strTemp, CBufferedFile::modeCreate | CBufferedFile::modeWrite, tempError)) {
        // Removes the empty file GetTempFileNameW made; with m_strTemp cleared, the destructor and
        // Replace treat the writer as unopened.
        DeleteFileW(m_strTemp.c_str());
        m_strTemp.clear();
        // The error names the target but carries the new file's system error.
        return fail(tempError.m_lOsError);
    }
    return true;
}

bool CReplacingFile::Replace(CFileException& error)
{
    if (m_strTemp.empty()) {
        // Not opened, or already replaced: there is nothing to move.
        error = CFileException(CFileException::genericException, ERROR_INVALID_HANDLE, m_strTarget);
        return false;
    }
    // Close returns true for a file already closed, so a caller that closed it earlier goes
    // straight to the move.
    bool moved = m_file.Close(error);
    // MOVEFILE_WRITE_THROUGH returns only once the move is on disk.
    if (moved && !MoveFileExW(m_strTemp.c_str(), m_strTarget.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = CFileException::FromOsError(GetLastError(), m_strTarget);
        moved = false;
    }
    if (!moved) {
        DeleteFileW(m_strTemp.c_str());
    }
    // Cleared on either path, so the destructor deletes nothing and a second Replace fails at the
    // check above.
    m_strTemp.clear();
    return moved;
}
