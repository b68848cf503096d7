#include "framework/file.h"

#include <array>
#include <utility>

#include "framework/message_box.h"
#include "framework/module_path.h"

namespace {

constexpr std::array<const wchar_t*, CFileException::endOfFile + 1> kCauseTexts{
    L"ｴﾗｰはありません。",
    L"%1 へのｱｸｾｽ中に予期しないｴﾗｰが発生しました。",
    L"%1 が見つかりません。",
    L"%1 は無効なﾊﾟｽです。",
    L"開いているﾌｧｲﾙが多すぎるため %1 を開けませんでした。",
    L"%1 へのｱｸｾｽは拒否されました。",
    L"%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられています。",
    L"ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ %1 は削除できません。",
    L"%1 を作成できません。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。 ",
    L"%1 のｼｰｸに失敗しました",
    L"%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。",
    L"%1 へのｱｸｾｽ中に共有違反が発生しました。",
    L"%1 へのｱｸｾｽ中にﾛｯｷﾝｸﾞ違反が発生しました。",
    L"%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。",
    L"%1 のﾌｧｲﾙの終わりです。",
};

struct OsErrorCause {
    DWORD osError;
    CFileException::Cause cause;
};

constexpr OsErrorCause kOsErrorCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_CANNOT_MAKE, CFileException::directoryFull},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
};

}  // namespace

CFileException::Cause CFileException::OsErrorToCause(DWORD osError)
{
    for (const auto& entry : kOsErrorCauses) {
        if (entry.osError == osError) {
            return entry.cause;
        }
    }
    return genericException;
}

std::wstring CFileException::GetErrorMessage() const
{
    std::wstring text = kCauseTexts.at(m_cause);
    if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos) {
        text.replace(at, 2, m_strFileName);
    }
    return text;
}

void CFileException::ReportError() const
{
    AfxMessageBox(GetErrorMessage(), MB_OK | MB_ICONSTOP);
}

CStdioFile::CStdioFile(const std::wstring& path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error)) {
        throw error;
    }
}

CStdioFile::~CStdioFile()
{
    Abandon();
}

bool CStdioFile::Open(const std::wstring& path, unsigned flags, CFileException* error)
{
    Abandon();
    const bool write = flags & modeWrite;
    const DWORD disposition = (flags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    m_hFile = CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, 0, nullptr,
                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        if (error) {
            *error = CFileException::FromOsError(GetLastError(), path);
        }
        return false;
    }
    m_strPath = path;
    return true;
}

std::size_t CStdioFile::Read(std::span<std::uint8_t> buffer)
{
    std::size_t total = 0;
    while (total < buffer.size()) {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(buffer.size() - total);
        if (!ReadFile(m_hFile, buffer.data() + total, want, &got, nullptr)) {
            throw CFileException(CFileException::genericException, GetLastError(), m_strPath);
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

void CStdioFile::Write(std::span<const std::uint8_t> data)
{
    m_buffer.insert(m_buffer.end(), data.begin(), data.end());
}

void CStdioFile::WriteString(const std::string& text)
{
    Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void CStdioFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    const bool ok =
        (m_buffer.empty() || (WriteFile(m_hFile, m_buffer.data(),
                                        static_cast<DWORD>(m_buffer.size()), &written, nullptr) &&
                              written == m_buffer.size())) &&
        FlushFileBuffers(m_hFile);
    const DWORD osError = ok ? 0 : GetLastError();
    m_buffer.clear();
    const bool closed = CloseHandle(std::exchange(m_hFile, INVALID_HANDLE_VALUE));
    if (!ok || !closed) {
        throw CFileException(CFileException::diskFull, osError, m_strPath);
    }
}

void CStdioFile::Abandon()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(std::exchange(m_hFile, INVALID_HANDLE_VALUE));
    }
    m_buffer.clear();
}

CReplacingFile::~CReplacingFile()
{
    if (!m_strTemp.empty()) {
        m_file.Abandon();
        DeleteFileW(m_strTemp.c_str());
    }
}

bool CReplacingFile::Open(CFileException* error)
{
    const auto fail = [&](DWORD osError) {
        if (error) {
            *error = CFileException::FromOsError(osError, m_strTarget);
        }
        return false;
    };
    // The replace at the end would succeed on some systems even where the
    // target itself may not be written (Wine run as root replaces read-only
    // files): ask the target first, as Windows itself would answer.
    const DWORD attributes = GetFileAttributesW(m_strTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return fail(ERROR_ACCESS_DENIED);
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        HANDLE probe = CreateFileW(m_strTarget.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            return fail(GetLastError());
        }
        CloseHandle(probe);
    }
    const std::wstring directory = PathDirectory(m_strTarget);
    std::wstring temp(MAX_PATH + 1, L'\0');
    if (directory.size() >= MAX_PATH - 14 ||
        !GetTempFileNameW(directory.c_str(), L"orv", 0, temp.data())) {
        return fail(directory.size() >= MAX_PATH - 14 ? ERROR_FILENAME_EXCED_RANGE
                                                      : GetLastError());
    }
    temp.resize(wcslen(temp.c_str()));
    m_strTemp = temp;
    CFileException tempError;
    if (!m_file.Open(m_strTemp, CStdioFile::modeCreate | CStdioFile::modeWrite, &tempError)) {
        DeleteFileW(m_strTemp.c_str());
        m_strTemp.clear();
        return fail(tempError.m_lOsError);
    }
    return true;
}

bool CReplacingFile::Replace(CFileException* error)
{
    m_file.Close();
    if (!MoveFileExW(m_strTemp.c_str(), m_strTarget.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (error) {
            *error = CFileException::FromOsError(GetLastError(), m_strTarget);
        }
        DeleteFileW(m_strTemp.c_str());
        m_strTemp.clear();
        return false;
    }
    m_strTemp.clear();
    return true;
}
