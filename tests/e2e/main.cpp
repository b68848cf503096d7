// End-to-end tests of ORVA.EXE: a driver that runs the real program under
// Wine and checks through window messages what a user would see.
//
//   orva_e2e ORVA.EXE WORK_DIR SHOTS_DIR [--framework-app EXE] [TEST_NAME...]
//
// Each scenario copies the program into its own folder below WORK_DIR, so
// settings files never leak between scenarios. Screenshots are written to
// SHOTS_DIR as .bmp (the Wine runner converts them to .png). EXE is a program
// on the framework alone, for the framework's failures; without it those tests
// fail. The exit status is nonzero when any check failed. The tests are those
// registered with E2E_TEST, run file by file.
//
// Not tested here: the generator's distribution (unit tests cover it), the
// framework's pieces one by one (the unit tests do that in-process), and pixel
// layout beyond the screenshots. The same x86_64 driver also drives the i686
// ORVA.EXE (the win32 test preset) wherever 32-bit programs run.
#include <cstdio>
#include <cwchar>
#include <vector>

#include "tests/e2e/e2e.h"

namespace {

using e2e::TheConfig;

int Usage()
{
    std::fputs("usage: orva_e2e ORVA.EXE WORK_DIR SHOTS_DIR [--framework-app EXE] [TEST_NAME...]\n",
               stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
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
    std::vector<std::string> names;
    for (int i = 4; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--framework-app") == 0 && i + 1 < argc) {
            config.frameworkAppExe = e2e::ToWindowsPath(argv[++i]);
        } else {
            names.push_back(e2e::U8(argv[i]));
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
    for (const e2e::RegisteredTest& test : e2e::RegisteredTests()) {
        bool wanted = names.empty();
        for (const std::string& name : names) {
            wanted = wanted || name == test.name;
        }
        if (!wanted) {
            continue;
        }
        ++selected;
        const int failedBefore = e2e::ChecksFailed();
        const ULONGLONG start = GetTickCount64();
        e2e::Trace("%s: start", test.name);
        test.run();
        e2e::Trace("%s: %s (%llu ms)", test.name,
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
