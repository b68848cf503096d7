#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A failed file operation: its cause, the system error and the file's path.
// The framework's files never throw it: every operation that can fail
// returns false and fills one in, and the caller decides who reports it.
class CFileException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(Cause cause, DWORD osError, std::wstring fileName)
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
    {
    }

    static Cause OsErrorToCause(DWORD osError);
    static CFileException FromOsError(DWORD osError, const std::wstring& fileName)
    {
        return {OsErrorToCause(osError), osError, fileName};
    }

    // The text for the cause with "%1" replaced by the path.
    std::wstring GetErrorMessage() const;
    // The central file-error report: stop icon, program title as caption.
    void ReportError() const;

    Cause m_cause = none;
    DWORD m_lOsError = 0;
    std::wstring m_strFileName;
};

// A file opened without sharing whose writes are all held in memory until
// Close() writes them at once; reads go straight to the file. Each operation
// that can fail returns false with `error` naming the file and the cause.
class CBufferedFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0,
        modeWrite = 0x1,
        modeCreate = 0x1000,
    };

    CBufferedFile() = default;
    CBufferedFile(const CBufferedFile&) = delete;
    CBufferedFile& operator=(const CBufferedFile&) = delete;
    ~CBufferedFile();  // closes without reporting; call Close() to learn of failures

    [[nodiscard]] bool Open(const std::wstring& path, unsigned flags, CFileException& error);
    // Reads up to `buffer.size()` bytes into it; `read` is fewer only at the
    // end of the file.
    [[nodiscard]] bool Read(std::span<std::uint8_t> buffer, std::size_t& read,
                            CFileException& error);
    void Write(std::span<const std::uint8_t> data);
    void WriteString(const std::string& text);
    // Writes what is buffered, forces it to disk and closes; the file is
    // closed either way. A failure has the disk-full cause. True when the
    // file was not open.
    [[nodiscard]] bool Close(CFileException& error);

    // Closes without writing what is buffered.
    void Abandon();

    const std::wstring& GetFilePath() const { return m_strPath; }

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bWrite = false;
    std::wstring m_strPath;
    std::vector<std::uint8_t> m_buffer;
};

// Writes a file so that a failure never loses the old one: the data goes to a
// new file in the same folder, which then replaces the target. Until
// Replace() succeeds the target is untouched; the new file is removed if the
// writer is destroyed before that.
class CReplacingFile {
public:
    explicit CReplacingFile(std::wstring targetPath) : m_strTarget(std::move(targetPath)) {}
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;
    ~CReplacingFile();

    // Fails, naming the target, when the target exists but could not be
    // replaced (read-only, locked) or the folder takes no new file.
    [[nodiscard]] bool Open(CFileException& error);
    // The new file. A caller that reports a failed write apart from a failed
    // move closes it itself before Replace().
    CBufferedFile& File() { return m_file; }
    // Closes the new file if it is still open (failing as
    // CBufferedFile::Close does, naming the new file) and moves it over the
    // target (failing with `error` naming the target). Either way a failure
    // removes the new file and leaves the target as it was.
    [[nodiscard]] bool Replace(CFileException& error);

private:
    std::wstring m_strTarget;
    std::wstring m_strTemp;
    CBufferedFile m_file;
};
