// `make run` without a display: starts ORVA.EXE in place, presses 作成, keeps a
// screenshot of the main dialog, prints the password and closes the program.
//
//   orva_run_demo ORVA.EXE SHOT.BMP
//
// Built on the end-to-end driver's toolbox, with its bounded waits.
#include <cstdio>
#include <cwchar>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"

namespace {

// A program that owns its handles; the process is ended if it is still
// running when this goes.
class CChildProcess {
public:
    CChildProcess() = default;
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    ~CChildProcess()
    {
        if (m_info.hProcess) {
            if (WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_info.hProcess, 1);
            }
            CloseHandle(m_info.hThread);
            CloseHandle(m_info.hProcess);
        }
    }

    bool Start(const std::wstring& exe)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + exe + L"\"";
        return CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &m_info);
    }
    DWORD Pid() const { return m_info.dwProcessId; }
    bool WaitExit(DWORD timeoutMs) const
    {
        return WaitForSingleObject(m_info.hProcess, timeoutMs) == WAIT_OBJECT_0;
    }

private:
    PROCESS_INFORMATION m_info{};
};

// "C:\\a\\shot.bmp" -> the folder "C:\\a" and the name "shot", as Screenshot()
// takes them.
void SplitShotPath(const std::wstring& shot, std::wstring& folder, std::wstring& name)
{
    const std::size_t slash = shot.find_last_of(L'\\');
    folder = slash == std::wstring::npos ? L"." : shot.substr(0, slash);
    name = slash == std::wstring::npos ? shot : shot.substr(slash + 1);
    if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".bmp") == 0) {
        name.resize(name.size() - 4);
    }
}

int Demo(const std::wstring& exe, const std::wstring& shot)
{
    CChildProcess program;
    if (!program.Start(exe)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", e2e::U8(exe).c_str(), GetLastError());
        return 1;
    }
    HWND main = e2e::WaitForMainDialog(program.Pid());
    if (!main) {
        std::fprintf(stderr, "the main dialog did not appear within %lu ms\n",
                     e2e::kWindowTimeoutMs);
        return 1;
    }
    int status = 1;
    // The password box is empty until 作成 has been handled, and Click waits
    // for that.
    if (e2e::Sync(main) && e2e::Click(main, IDC_CREATE)) {
        const std::wstring password = e2e::ItemText(main, IDC_PASSWORD);
        std::wstring name;
        SplitShotPath(shot, e2e::TheConfig().shotsDir, name);
        e2e::Screenshot(main, name);
        std::printf("%s\n", e2e::U8(password).c_str());
        std::fflush(stdout);
        status = password.empty() ? 1 : 0;
    }
    PostMessageW(main, WM_COMMAND, IDCANCEL, 0);
    if (!program.WaitExit(e2e::kExitTimeoutMs)) {
        std::fprintf(stderr, "the program did not end within %lu ms; killed\n",
                     e2e::kExitTimeoutMs);
        status = 1;
    }
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs("usage: orva_run_demo ORVA.EXE SHOT.BMP\n", stderr);
        return 2;
    }
    return Demo(e2e::ToWindowsPath(argv[1]), e2e::ToWindowsPath(argv[2]));
}
