// The path helpers on every form of path Windows has: they work on UTF-16, so
// a Japanese folder whose code-page-932 trail byte is 0x5C ("表", "ソ") is not
// split, and UNC, drive-relative and forward-slash forms keep their meaning.

#include <gtest/gtest.h>

#include <windows.h>

#include "framework/module_path.h"

namespace {

struct PathCase {
    const wchar_t* path;
    const wchar_t* directory;
    const wchar_t* baseName;
    const wchar_t* withoutExtension;
};

// The folder's form is one a file name can be appended to and still name a
// file in the same folder.
const PathCase kPathCases[] = {
    {L"C:\\a\\ORVA.EXE", L"C:\\a\\", L"ORVA", L"C:\\a\\ORVA"},
    {L"C:\\ORVA.EXE", L"C:\\", L"ORVA", L"C:\\ORVA"},
    {L"C:\\\x8868\\ORVA.EXE", L"C:\\\x8868\\", L"ORVA", L"C:\\\x8868\\ORVA"},
    {L"C:\\\x30BD\x30D5\x30C8\\\x8868.EXE", L"C:\\\x30BD\x30D5\x30C8\\", L"\x8868",
     L"C:\\\x30BD\x30D5\x30C8\\\x8868"},
    {L"\\\\server\\share\\ORVA.EXE", L"\\\\server\\share\\", L"ORVA", L"\\\\server\\share\\ORVA"},
    {L"\\\\?\\C:\\a\\ORVA.EXE", L"\\\\?\\C:\\a\\", L"ORVA", L"\\\\?\\C:\\a\\ORVA"},
    // Drive-relative: the current folder of drive C, not its root.
    {L"C:ORVA.EXE", L"C:.\\", L"ORVA", L"C:ORVA"},
    // No folder at all: the current folder, not the root of the current drive.
    {L"ORVA.EXE", L".\\", L"ORVA", L"ORVA"},
    {L"C:/a/ORVA.EXE", L"C:/a/", L"ORVA", L"C:/a/ORVA"},
    {L"C:\\a.b\\ORVA", L"C:\\a.b\\", L"ORVA", L"C:\\a.b\\ORVA"},
    {L"C:\\a\\ORVA.EXE.BAK", L"C:\\a\\", L"ORVA.EXE", L"C:\\a\\ORVA.EXE"},
    {L"C:\\a\\.CFG", L"C:\\a\\", L"", L"C:\\a\\"},
    {L"C:\\a\\", L"C:\\a\\", L"", L"C:\\a\\"},
    {nullptr, nullptr, nullptr, nullptr},
};

TEST(ModulePath, SplitsEveryFormOfPath)
{
    for (int i = 0; kPathCases[i].path; ++i) {
        const PathCase& c = kPathCases[i];
        EXPECT_EQ(PathDirectory(c.path), c.directory) << "row " << i << ": " << c.path;
        EXPECT_EQ(PathBaseName(c.path), c.baseName) << "row " << i << ": " << c.path;
        EXPECT_EQ(PathWithoutExtension(c.path), c.withoutExtension)
            << "row " << i << ": " << c.path;
    }
}

TEST(ModulePath, FolderOfTheRunningProgramHoldsIt)
{
    const std::wstring path = GetModulePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(PathBaseName(path), L"orva_unit_tests");
    const std::wstring again = PathDirectory(path) + PathBaseName(path) + L".exe";
    EXPECT_EQ(CompareStringOrdinal(again.c_str(), -1, path.c_str(), -1, TRUE), CSTR_EQUAL)
        << "expected " << path << ", got " << again;
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
