// A program on our framework alone, for what ORVA.EXE cannot show: a main
// dialog whose template does not exist, and the message loop's exit code.
//
//   framework_app.exe            runs a main dialog that cannot be created
//   framework_app.exe --quit N   runs the message loop, ended by WM_QUIT N
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "framework/dialog.h"
#include "framework/win_app.h"

namespace {

// The program has no dialog templates at all.
constexpr UINT kMissingTemplate = 100;

class CFrameworkApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        if (__argc == 3 && std::wcscmp(__wargv[1], L"--quit") == 0) {
            PostQuitMessage(std::wcstol(__wargv[2], nullptr, 10));
            return TRUE;
        }
        CDialog dialog(kMissingTemplate);
        return RunMainDialog(dialog);
    }
};

CFrameworkApp theApp;

}  // namespace
