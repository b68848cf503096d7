// The program under test in a folder of its own, and the file helpers the
// scenarios use to prepare and inspect that folder.
#include "tests/e2e/e2e.h"

namespace e2e {

// One Config shared by every caller, built on first use; wmain fills it before any test runs.
Config& TheConfig()
{
    static Config config;
    return config;
}

// A path starting with '/' gets the Z: drive in front, and every '/' becomes '\': "/tmp/w" gives
// "Z:\tmp\w". A path without a leading '/' only has its slashes turned.
std::wstring ToWindowsPath(std::wstring path)
{
    if (!path.empty() && path[0] == L'/') {
        path = L"Z:" + path;
    }
    for (auto& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

// ---------------------------------------------------------------- files

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// exists tells whether the file could be opened. The sharing flags let it read a file another
// process holds open for writing. A failed read ends the loop, and the bytes read so far are
// returned.
std::vector<std::uint8_t> ReadBytes(const std::wstring& path, bool* exists)
{
    std::vector<std::uint8_t> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (exists) {
        *exists = file != INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    std::uint8_t buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    CloseHandle(file);
    return bytes;
}

// The read-only flag is cleared first so CREATE_ALWAYS can replace such a file; for a missing file
// that step fails and is ignored. Empty bytes give an empty file. A short write or a failed close
// returns false.
bool WriteBytes(const std::wstring& path, const std::vector<std::uint8_t>& bytes)
{
    SetReadOnly(path, false);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool done =
        bytes.empty() ||
        (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    return CloseHandle(file) && done;
}

std::vector<std::uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

bool WriteText(const std::wstring& path, std::string_view text)
{
    return WriteBytes(path, Bytes(text));
}

// Returns false for a missing path. When clearing read-only leaves no attribute, as for a file
// that had only that one, the zero is written as FILE_ATTRIBUTE_NORMAL.
bool SetReadOnly(const std::wstring& path, bool readOnly)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                  : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted);
}

// Names only, without "." and "..", in the order the file system lists them; empty when the folder
// is missing or cannot be listed.
std::vector<std::wstring> FolderEntries(const std::wstring& path)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

namespace {

// Empties the folder but does not remove it. Attributes are read before they are reset to normal,
// so read-only entries can still be deleted. Removal goes on after a failure, and the result is
// false if any entry remained.
bool RemoveTree(const std::wstring& path)
{
    bool removed = true;
    for (const auto& name : FolderEntries(path)) {
        const std::wstring child = path + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(child.c_str());
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            removed = RemoveTree(child) && RemoveDirectoryW(child.c_str()) && removed;
        } else {
            removed = DeleteFileW(child.c_str()) && removed;
        }
    }
    return removed;
}

}  // namespace

// Empties an existing folder, or creates a missing one with its parents. Trailing backslashes are
// dropped so the last level is named plainly. The final FileExists decides the result.
bool ResetFolder(const std::wstring& path)
{
    std::wstring folder = path;
    while (!folder.empty() && folder.back() == L'\\') {
        folder.pop_back();
    }
    if (FileExists(folder)) {
        if (!RemoveTree(folder)) {
            return false;
        }
    } else {
        // Creates the missing parents one level at a time.
        for (size_t slash = folder.find(L'\\', 3); slash != std::wstring::npos;
             slash = folder.find(L'\\', slash + 1)) {
            // The search starts at index 3 to skip a drive root such as "Z:\", so "Z:\w\s" creates
            // "Z:\w" and then "Z:\w\s". A parent that already exists makes this call fail, which
            // is ignored.
            CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
        }
        if (!CreateDirectoryW(folder.c_str(), nullptr)) {
            return false;
        }
    }
    return FileExists(folder);
}

// ---------------------------------------------------------------- App

App::App(const std::wstring& scenario, const std::wstring& exeName, const std::wstring& source)
{
    // An empty source copies the configured program. dir_ ends in a backslash, so exePath_ is that
    // folder plus exeName.
    const std::wstring& program = source.empty() ? TheConfig().orvaExe : source;
    dir_ = TheConfig().workDir + L"\\" + scenario + L"\\";
    exePath_ = dir_ + exeName;
    if (!ResetFolder(dir_)) {
        ok(false, "cannot prepare the folder %s, error %lu\n", U8(dir_).c_str(), GetLastError());
        return;
    }
    if (!CopyFileW(program.c_str(), exePath_.c_str(), FALSE)) {
        ok(false, "cannot copy %s to %s, error %lu\n", U8(program).c_str(), U8(exePath_).c_str(),
           GetLastError());
        return;
    }
    // Only set when both the folder and the copy succeeded; Launch refuses to run otherwise.
    prepared_ = true;
}

App::~App()
{
    // A scenario that returns early still leaves no process running.
    Kill();
}

namespace {

constexpr int kStartAttempts = 3;

}  // namespace

HWND App::Start(const std::wstring& cwd)
{
    main_ = nullptr;
    if (!Launch(L"", cwd, false)) {
        return nullptr;
    }
    // Waiting stops early if the process ends. The limit is twice the usual window timeout.
    WaitFor([&] { return (main_ = FindMainDialog(pi_.dwProcessId)) != nullptr || !Running(); },
            kWindowTimeoutMs * 2);
    ok(main_ != nullptr, "expected the main dialog of %s within %lu ms, got none%s\n",
       U8(exePath_).c_str(), kWindowTimeoutMs * 2, Running() ? "" : " (the process ended)");
    // A dialog that does not answer is reported, and null is returned, as if none were found.
    if (main_ && !Sync(main_)) {
        ok(false, "the main dialog does not answer\n");
        main_ = nullptr;
    }
    return main_;
}

bool App::Launch(const std::wstring& arguments, const std::wstring& cwd, bool suspended)
{
    if (!prepared_) {
        return false;
    }
    // Handles from an earlier run are closed before pi_ takes the new ones.
    CloseHandles();
    std::wstring commandLine = L"\"" + exePath_ + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    const DWORD flags = suspended ? CREATE_SUSPENDED : 0;
    const std::wstring directory = cwd.empty() ? dir_ : cwd;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // Wine reports ERROR_INTERNAL_ERROR when the new process died in its own
    // start-up, before any code of the program ran; it was seen about once in
    // a few hundred starts on a loaded machine. Only that is tried again.
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        if (CreateProcessW(exePath_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                           nullptr, directory.c_str(), &si, &pi_)) {
            error = ERROR_SUCCESS;
            break;
        }
        error = GetLastError();
        // The failed call may have written into pi_, so it is cleared to leave no stale handles.
        pi_ = {};
        if (error != ERROR_INTERNAL_ERROR) {
            break;
        }
        Trace("starting %s: Wine's start-up failed (error %lu), trying again", U8(exePath_).c_str(),
              error);
    }
    if (error != ERROR_SUCCESS) {
        ok(false, "cannot start %s, error %lu\n", U8(exePath_).c_str(), error);
        return false;
    }
    return true;
}

void App::Resume()
{
    if (pi_.hThread) {
        ResumeThread(pi_.hThread);
    }
}

bool App::Running() const
{
    // A zero wait: the process has not ended yet.
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

// Returns false without a process or on timeout; exitCode is written only after an exit.
bool App::WaitExit(DWORD timeoutMs, DWORD* exitCode)
{
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    if (exitCode) {
        *exitCode = code;
    }
    return true;
}

void App::Quit()
{
    if (!Running()) {
        return;
    }
    // Whatever is still open on top goes first, the main dialog last: an Esc
    // that reached a box would close the box instead.
    for (int round = 0; round < 5 && Running(); ++round) {
        // Up to five rounds, since closing one window can open another.
        std::vector<HWND> others;
        for (HWND hwnd : TopLevelWindows(Pid())) {
            if (hwnd != main_) {
                others.push_back(hwnd);
            }
        }
        if (others.empty()) {
            break;
        }
        for (HWND hwnd : others) {
            PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            if (IsMessageBox(hwnd)) {
                PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
            }
        }
        // Waits until at most one window of the process remains, which is meant to be the main
        // dialog.
        WaitFor([&] { return TopLevelWindows(Pid()).size() <= 1; }, kCleanupTimeoutMs);
    }
    if (main_) {
        // The main thread must take the messages posted so far before the Esc reaches the focused
        // control.
        SyncPosted(main_);
        PostKeyToFocus(main_, VK_ESCAPE);
    }
    DWORD code = 0;
    const bool ended = WaitExit(kExitTimeoutMs, &code);
    ok(ended, "expected the program to end after Esc within %lu ms; killed\n", kExitTimeoutMs);
    if (ended) {
        ok(code == 0, "expected exit status 0, got 0x%08lx\n", code);
    }
    // Runs whether or not the program ended: it ends a program that stayed up and closes the
    // handles in every case.
    Kill();
}

void App::Kill()
{
    if (Running()) {
        // A status no program here ends with, should a later check read it.
        constexpr UINT kKilledStatus = 0xDEAD;
        TerminateProcess(pi_.hProcess, kKilledStatus);
        // Waits up to the exit timeout for the terminated process to be gone before its handles
        // are closed.
        WaitForSingleObject(pi_.hProcess, kExitTimeoutMs);
    }
    CloseHandles();
    main_ = nullptr;
}

void App::CloseHandles()
{
    if (pi_.hThread) {
        CloseHandle(pi_.hThread);
    }
    if (pi_.hProcess) {
        CloseHandle(pi_.hProcess);
    }
    pi_ = {};
}

}  // namespace e2e
