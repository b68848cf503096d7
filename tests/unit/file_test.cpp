// The framework's files on real files under Wine: what each failure reports
// (cause, system error, path), and that no failure touches the old file.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/file.h"

namespace {

// ---------------------------------------------------------------- error codes

// The causes of real failures are checked on real files below. These codes
// have no cause of their own: success, unknown codes, and the codes the
// command line tells apart that the classic causes have no words for.
TEST(FileErrors, OtherCodesAreTheGeneralCause)
{
    const DWORD codes[] = {
        ERROR_SUCCESS, ERROR_FILENAME_EXCED_RANGE, ERROR_NOT_ENOUGH_MEMORY,
        0xFFFFFFFF,    ERROR_BAD_NETPATH,          ERROR_CANT_RESOLVE_FILENAME,
    };
    for (const DWORD code : codes) {
        EXPECT_EQ(CFileException::OsErrorToCause(code), CFileException::genericException)
            << "error " << code;
    }
}

// Every cause has its own text, and all but "no error" name the file.
TEST(FileErrors, EveryCauseHasATextNamingTheFile)
{
    const std::wstring path = L"C:\\\x8868\\Tarvolin.CFG";
    std::vector<std::wstring> seen;
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause) {
        const CFileException error(static_cast<CFileException::Cause>(cause), 0, path);
        const std::wstring text = error.GetErrorMessage();
        EXPECT_FALSE(text.empty()) << "cause " << cause;
        EXPECT_EQ(text.find(L"%1"), std::wstring::npos) << "cause " << cause << ": " << text;
        EXPECT_EQ(text.find(path) != std::wstring::npos, cause != CFileException::none)
            << "cause " << cause << ": " << text;
        for (const std::wstring& other : seen) {
            EXPECT_NE(text, other) << "cause " << cause;
        }
        seen.push_back(text);
    }
    EXPECT_EQ(CFileException(CFileException::accessDenied, 0, path).GetErrorMessage(),
              path + L" へのｱｸｾｽは拒否されました。");
}

// ---------------------------------------------------------------- real files

using Bytes = std::vector<std::uint8_t>;

// A file or search handle, closed by `Close` when it goes.
template <BOOL(WINAPI* Close)(HANDLE)>
class CScopedHandle {
public:
    explicit CScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~CScopedHandle()
    {
        if (m_handle != INVALID_HANDLE_VALUE) {
            Close(m_handle);
        }
    }
    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};
using CFileHandle = CScopedHandle<CloseHandle>;
using CSearchHandle = CScopedHandle<FindClose>;

// A fresh folder of its own below the temporary folder, removed afterwards.
class FileTest : public testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH + 1];
        ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::wstring(temp) + L"orva-unit-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                Wide(info->name()) + L"\\";
        RemoveTree(m_dir);
        ASSERT_TRUE(CreateDirectoryW(m_dir.c_str(), nullptr)) << "error " << GetLastError();
    }
    void TearDown() override { RemoveTree(m_dir); }

    static std::wstring Wide(const char* text) { return {text, text + strlen(text)}; }

    static void RemoveTree(const std::wstring& dir)
    {
        WIN32_FIND_DATAW found;
        {
            const CSearchHandle search(FindFirstFileW((dir + L"*").c_str(), &found));
            while (search.Valid()) {
                const std::wstring name = found.cFileName;
                const std::wstring path = dir + name;
                if (name == L"." || name == L"..") {
                    // Not part of the tree.
                } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path + L"\\");
                } else {
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
                if (!FindNextFileW(search.Get(), &found)) {
                    break;
                }
            }
        }
        RemoveDirectoryW(dir.c_str());
    }

    static void Write(const std::wstring& path, const Bytes& bytes)
    {
        const CFileHandle file(
            CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file.Valid()) << "error " << GetLastError();
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                              nullptr) &&
                    written == bytes.size());
    }

    static Bytes Read(const std::wstring& path)
    {
        const CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        Bytes bytes(4096);
        DWORD got = 0;
        if (!file.Valid() ||
            !ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
            return {};
        }
        bytes.resize(got);
        return bytes;
    }

    // The names in the folder, so that a left-over new file shows.
    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        const CSearchHandle search(FindFirstFileW((m_dir + L"*").c_str(), &found));
        for (bool more = search.Valid(); more; more = FindNextFileW(search.Get(), &found)) {
            if (std::wstring name = found.cFileName; name != L"." && name != L"..") {
                names.push_back(name);
            }
        }
        return names;
    }

    std::wstring m_dir;
};

const Bytes kOld{0x00, 0x08, 0x02, 0x00};
const Bytes kNew{0x00, 0x10, 0x01, 0x01};

// A handle held open without sharing for as long as it lives, as another
// program holding the file would.
class CLockedFile {
public:
    explicit CLockedFile(const std::wstring& path)
        : m_file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    bool Held() const { return m_file.Valid(); }

private:
    CFileHandle m_file;
};

// Over an old file or none: the new bytes, and no other file left behind.
TEST_F(FileTest, ReplaceWritesTheNewBytesAndLeavesNoOtherFile)
{
    for (const bool oldFile : {true, false}) {
        SCOPED_TRACE(oldFile ? "over an old file" : "no old file");
        const std::wstring target = m_dir + L"Tarvolin.CFG";
        DeleteFileW(target.c_str());
        if (oldFile) {
            Write(target, kOld);
        }
        CReplacingFile writer(target);
        CFileException error;
        ASSERT_TRUE(writer.Open(error)) << error.m_lOsError;
        writer.File().Write(kNew);
        EXPECT_EQ(Read(target), oldFile ? kOld : Bytes{}) << "the target changed before Replace";
        ASSERT_TRUE(writer.Replace(error)) << error.m_lOsError;
        EXPECT_EQ(Read(target), kNew);
        EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Tarvolin.CFG"});
    }
}

TEST_F(FileTest, AWriterDestroyedBeforeReplaceLeavesTheTarget)
{
    const std::wstring target = m_dir + L"Tarvolin.CFG";
    Write(target, kOld);
    {
        CReplacingFile writer(target);
        CFileException error;
        ASSERT_TRUE(writer.Open(error));
        writer.File().Write(kNew);
    }
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Tarvolin.CFG"});
}

// Open refuses, naming the target; the old file keeps every byte and no new
// file is left in the folder.
TEST_F(FileTest, OpenRefusesATargetThatCannotBeReplaced)
{
    struct Case {
        const char* name;
        bool readOnly;
        bool locked;
        CFileException::Cause cause;
        DWORD osError;
    };
    const Case cases[] = {
        {"read-only", true, false, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {"locked", false, true, CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
        {"read-only and locked", true, true, CFileException::accessDenied, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring target = m_dir + L"Tarvolin.CFG";
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        Write(target, kOld);
        if (c.readOnly) {
            ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        {
            std::optional<CLockedFile> lock;
            if (c.locked) {
                lock.emplace(target);
                ASSERT_TRUE(lock->Held());
            }
            CReplacingFile writer(target);
            CFileException error;
            EXPECT_FALSE(writer.Open(error));
            EXPECT_EQ(error.m_cause, c.cause);
            EXPECT_EQ(error.m_lOsError, c.osError);
            EXPECT_EQ(error.m_strFileName, target);
            EXPECT_FALSE(writer.Replace(error)) << "a writer that did not open replaced";
        }
        EXPECT_EQ(Read(target), kOld);
        EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Tarvolin.CFG"});
    }
}

TEST_F(FileTest, OpenRefusesAMissingFolder)
{
    const std::wstring target = m_dir + L"missing\\password.txt";
    CReplacingFile writer(target);
    CFileException error;
    EXPECT_FALSE(writer.Open(error));
    EXPECT_EQ(error.m_cause, CFileException::badPath) << "error " << error.m_lOsError;
    EXPECT_EQ(error.m_strFileName, target);
    EXPECT_TRUE(Entries().empty());
}

// The target taken by another program between Open and Replace: the move
// fails, the new file goes, the old one stays.
TEST_F(FileTest, ReplaceFailsOnATargetLockedAfterOpen)
{
    const std::wstring target = m_dir + L"Tarvolin.CFG";
    Write(target, kOld);
    CReplacingFile writer(target);
    CFileException error;
    ASSERT_TRUE(writer.Open(error));
    writer.File().Write(kNew);
    {
        CLockedFile lock(target);
        ASSERT_TRUE(lock.Held());
        EXPECT_FALSE(writer.Replace(error));
    }
    EXPECT_TRUE(error.m_cause == CFileException::sharingViolation ||
                error.m_cause == CFileException::accessDenied)
        << "cause " << error.m_cause << ", error " << error.m_lOsError;
    EXPECT_EQ(error.m_strFileName, target);
    EXPECT_EQ(Read(target), kOld);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Tarvolin.CFG"});
}

// What a failed open reports for paths that cannot name a file, for a folder
// and for a file another handle holds: the cause is what the user reads. A
// missing file (below) and a read-only or locked target (above) have tests
// of their own.
TEST_F(FileTest, FailedOpensReportTheirCause)
{
    const std::wstring file = m_dir + L"Tarvolin.CFG";
    Write(file, kOld);
    const std::wstring locked = m_dir + L"locked.cfg";
    Write(locked, kOld);
    const CLockedFile lock(locked);
    ASSERT_TRUE(lock.Held());

    const struct {
        const char* what;
        std::wstring path;
        unsigned flags;
        CFileException::Cause cause;
    } cases[] = {
        {"a missing folder", m_dir + L"missing\\Tarvolin.CFG", CBufferedFile::modeRead,
         CFileException::badPath},
        {"a file named as a folder", file + L"\\Tarvolin.CFG", CBufferedFile::modeRead,
         CFileException::badPath},
        {"a wildcard in the name", m_dir + L"*.cfg",
         CBufferedFile::modeCreate | CBufferedFile::modeWrite, CFileException::badPath},
        {"a folder", m_dir.substr(0, m_dir.size() - 1), CBufferedFile::modeRead,
         CFileException::accessDenied},
        {"a file held without sharing", locked, CBufferedFile::modeRead,
         CFileException::sharingViolation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBufferedFile opened;
        CFileException error;
        EXPECT_FALSE(opened.Open(c.path, c.flags, error));
        EXPECT_EQ(error.m_cause, c.cause) << "error " << error.m_lOsError;
        EXPECT_NE(error.m_lOsError, 0u);
        EXPECT_EQ(error.m_strFileName, c.path);
    }
}

TEST_F(FileTest, BufferedOpenReadAndCloseReportTheirFailures)
{
    CBufferedFile file;
    CFileException error;
    const std::wstring missing = m_dir + L"missing.cfg";
    EXPECT_FALSE(file.Open(missing, CBufferedFile::modeRead, error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(error.m_strFileName, missing);

    // Reads stop at the end of the file with what there was.
    const std::wstring short_file = m_dir + L"short.cfg";
    Write(short_file, {0x00, 0x08});
    ASSERT_TRUE(file.Open(short_file, CBufferedFile::modeRead, error));
    std::uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    std::size_t read = 99;
    EXPECT_TRUE(file.Read(buffer, read, error));
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), (Bytes{0x00, 0x08, 0xEE, 0xEE}));
    EXPECT_TRUE(file.Close(error)) << "cause " << error.m_cause << ", error " << error.m_lOsError;
    EXPECT_TRUE(file.Close(error)) << "closing a closed file failed";

    // A file opened for writing cannot be read.
    const std::wstring written = m_dir + L"written.cfg";
    ASSERT_TRUE(file.Open(written, CBufferedFile::modeCreate | CBufferedFile::modeWrite, error));
    EXPECT_FALSE(file.Read(buffer, read, error));
    EXPECT_EQ(error.m_cause, CFileException::genericException);
    EXPECT_NE(error.m_lOsError, 0u);
    EXPECT_EQ(error.m_strFileName, written);
    file.Write(kNew);
    EXPECT_TRUE(file.Close(error)) << "cause " << error.m_cause << ", error " << error.m_lOsError;
    EXPECT_EQ(Read(written), kNew);
}

// The host's /dev/full takes no byte: the write at Close fails for want of
// room, reported with the disk-full cause and the path.
TEST_F(FileTest, BufferedCloseReportsAFullDisk)
{
    const std::wstring full = L"Z:\\dev\\full";
    CBufferedFile file;
    CFileException error;
    if (!file.Open(full, CBufferedFile::modeWrite, error)) {
        GTEST_SKIP() << "no Z:\\dev\\full to write to (error " << error.m_lOsError << ")";
    }
    file.Write(kNew);
    EXPECT_FALSE(file.Close(error));
    EXPECT_EQ(error.m_cause, CFileException::diskFull);
    EXPECT_EQ(error.m_lOsError, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(error.m_strFileName, full);
    EXPECT_TRUE(file.Close(error)) << "the failed close left the file open";
}

}  // namespace
