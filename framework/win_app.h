#pragma once

#include <windows.h>

#include <string>

#include "framework/app_context.h"

class CDialog;

// The application object. Exactly one is constructed statically; the entry
// point finds it through Current() and runs it. While it runs, it gives the
// rest of the framework its module, title, main window and help
// (CAppContext).
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    static CWinApp* Current();

    // Called once at start-up. FALSE ends the program at once with
    // m_nExitCode: that is how a dialog-based program ends once its dialog has
    // closed (0), or after a failure it has reported (non-zero). TRUE runs the
    // message loop until WM_QUIT, whose code (PostQuitMessage) becomes the
    // exit code.
    virtual BOOL InitInstance() = 0;

    // Called for ID_HELP: opens the help file beside the executable.
    virtual void OnHelp();

    // Called by the entry point; returns the process exit code, as
    // InitInstance describes.
    int Run(HINSTANCE instance);

    // For InitInstance of a dialog-based program: runs `dialog` as the main
    // window and returns FALSE. A dialog that could not be created (DoModal
    // has said so) sets m_nExitCode to 1.
    BOOL RunMainDialog(CDialog& dialog);

    HINSTANCE m_hInstance = nullptr;
    int m_nExitCode = 0;
    std::wstring m_strTitle;     // the executable's base name: every message box's caption
    std::wstring m_strHelpPath;  // the executable's path with ".HLP"

private:
    static CWinApp* s_current;
};
