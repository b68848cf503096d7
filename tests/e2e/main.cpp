// End-to-end tests of ORVA.EXE: a driver that runs the real program under
// Wine and checks through window messages what a user would see.
//
//   orva_e2e ORVA.EXE WORK_DIR SHOTS_DIR [--framework-app EXE] [TEST_NAME...]
//   orva_e2e --demo ORVA.EXE SHOT.BMP
//
// Each scenario copies the program into its own folder below WORK_DIR, so
// settings files never leak between scenarios. Screenshots are written to
// SHOTS_DIR as .bmp (the Wine runner converts them to .png). EXE is a program
// on the framework alone, for the framework's failures; without it those tests
// fail. The exit status is nonzero when any check failed.
//
// Not tested here: the generator's distribution (unit tests cover it) and
// pixel layout beyond the screenshots. The same x86_64 driver also drives the
// i686 ORVA.EXE (the win32 test preset) wherever 32-bit programs run.
#include <cstdio>
#include <cwchar>
#include <vector>

#include "resources/resource.h"
#include "tests/e2e/e2e.h"

namespace {

using e2e::TheConfig;

struct TestEntry {
    const wchar_t* name;
    void (*run)();
};

const TestEntry kTests[] = {
    {L"test_first_start", e2e::test_first_start},
    {L"test_system_menu", e2e::test_system_menu},
    {L"test_create_modes", e2e::test_create_modes},
    {L"test_create_lengths", e2e::test_create_lengths},
    {L"test_unchecked_groups", e2e::test_unchecked_groups},
    {L"test_bad_lengths", e2e::test_bad_lengths},
    {L"test_length_spin", e2e::test_length_spin},
    {L"test_quit_validation", e2e::test_quit_validation},
    {L"test_cancel_closes", e2e::test_cancel_closes},
    {L"test_help_key", e2e::test_help_key},
    {L"test_renamed_exe", e2e::test_renamed_exe},
    {L"test_settings_round_trip", e2e::test_settings_round_trip},
    {L"test_settings_save_refused", e2e::test_settings_save_refused},
    {L"test_settings_odd_files", e2e::test_settings_odd_files},
    {L"test_settings_read_only", e2e::test_settings_read_only},
    {L"test_settings_beside_exe", e2e::test_settings_beside_exe},
    {L"test_export_before_create", e2e::test_export_before_create},
    {L"test_export_new_file", e2e::test_export_new_file},
    {L"test_export_edited_box", e2e::test_export_edited_box},
    {L"test_export_overwrite", e2e::test_export_overwrite},
    {L"test_export_default_extension", e2e::test_export_default_extension},
    {L"test_export_cancel", e2e::test_export_cancel},
    {L"test_export_read_only", e2e::test_export_read_only},
    {L"test_about_by_button", e2e::test_about_by_button},
    {L"test_about_by_system_menu", e2e::test_about_by_system_menu},
    {L"test_dialog_not_created", e2e::test_dialog_not_created},
    {L"test_message_loop_exit_code", e2e::test_message_loop_exit_code},
    {nullptr, nullptr},
};

int Usage()
{
    std::fputs(
        "usage: orva_e2e ORVA.EXE WORK_DIR SHOTS_DIR [--framework-app EXE] [TEST_NAME...]\n"
        "       orva_e2e --demo ORVA.EXE SHOT.BMP\n",
        stderr);
    return 2;
}

// For `make run` without a display: start the program in place, press 作成,
// keep a screenshot, print the password and close the program again.
int Demo(const std::wstring& exe, const std::wstring& shot)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &pi)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", e2e::U8(exe).c_str(), GetLastError());
        return 1;
    }
    HWND main = nullptr;
    e2e::WaitFor([&] { return (main = e2e::FindMainDialog(pi.dwProcessId)) != nullptr; }, 20000);
    int status = 1;
    if (!main) {
        std::fputs("the main dialog did not appear\n", stderr);
    } else if (e2e::Sync(main) && e2e::Click(main, IDC_CREATE)) {
        const std::wstring password = e2e::ItemText(main, IDC_PASSWORD);
        // Screenshot() names the file itself; point it at the wanted folder.
        const size_t slash = shot.find_last_of(L'\\');
        std::wstring name = slash == std::wstring::npos ? shot : shot.substr(slash + 1);
        if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".bmp") == 0) {
            name.resize(name.size() - 4);
        }
        TheConfig().shotsDir = slash == std::wstring::npos ? L"." : shot.substr(0, slash);
        e2e::Screenshot(main, name);
        std::printf("%s\n", e2e::U8(password).c_str());
        std::fflush(stdout);
        status = password.empty() ? 1 : 0;
        PostMessageW(main, WM_COMMAND, IDCANCEL, 0);
    }
    if (WaitForSingleObject(pi.hProcess, e2e::kExitTimeoutMs) != WAIT_OBJECT_0) {
        std::fputs("the program did not end; killed\n", stderr);
        TerminateProcess(pi.hProcess, 1);
        status = 1;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 4 && std::wcscmp(argv[1], L"--demo") == 0) {
        return Demo(e2e::ToWindowsPath(argv[2]), e2e::ToWindowsPath(argv[3]));
    }
    if (argc < 4) {
        return Usage();
    }
    auto& config = TheConfig();
    config.orvaExe = e2e::ToWindowsPath(argv[1]);
    config.workDir = e2e::ToWindowsPath(argv[2]);
    config.shotsDir = e2e::ToWindowsPath(argv[3]);
    while (!config.workDir.empty() && config.workDir.back() == L'\\') {
        config.workDir.pop_back();
    }
    std::vector<const wchar_t*> names;
    for (int i = 4; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--framework-app") == 0 && i + 1 < argc) {
            config.frameworkAppExe = e2e::ToWindowsPath(argv[++i]);
        } else {
            names.push_back(argv[i]);
        }
    }
    if (!e2e::FileExists(config.orvaExe)) {
        std::fprintf(stderr, "no program at %s\n", e2e::U8(config.orvaExe).c_str());
        return 1;
    }
    if (!e2e::ResetFolder(config.workDir) || !e2e::ResetFolder(config.shotsDir)) {
        std::fprintf(stderr, "cannot prepare %s and %s\n", e2e::U8(config.workDir).c_str(),
                     e2e::U8(config.shotsDir).c_str());
        return 1;
    }

    int selected = 0;
    for (const TestEntry* test = kTests; test->name; ++test) {
        bool wanted = names.empty();
        for (const wchar_t* name : names) {
            wanted = wanted || std::wcscmp(name, test->name) == 0;
        }
        if (!wanted) {
            continue;
        }
        ++selected;
        const int failedBefore = e2e::ChecksFailed();
        const ULONGLONG start = GetTickCount64();
        e2e::Trace("%s: start", e2e::U8(test->name).c_str());
        test->run();
        e2e::Trace("%s: %s (%llu ms)", e2e::U8(test->name).c_str(),
                   e2e::ChecksFailed() == failedBefore ? "passed" : "FAILED",
                   GetTickCount64() - start);
    }
    if (selected == 0) {
        std::fputs("no test of that name\n", stderr);
        return Usage();
    }
    e2e::Trace("e2e: %d tests executed (%d failures), %d skipped.", e2e::ChecksRun(),
               e2e::ChecksFailed(), e2e::ChecksSkipped());
    return e2e::ChecksFailed() ? 1 : 0;
}
