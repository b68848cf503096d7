#pragma once

#include <windows.h>

#include <string>

class CWnd;

// The application object. Exactly one is constructed statically; the entry
// point finds it through Current() and runs it.
class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    static CWinApp* Current();

    // Called once at start-up; returning FALSE ends the program at once,
    // which is how a dialog-based program that has closed its dialog ends.
    virtual BOOL InitInstance() = 0;

    // Called for ID_HELP: opens the help file beside the executable.
    virtual void OnHelp();

    // Called by the entry point; returns the process exit code.
    int Run(HINSTANCE instance);

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    std::wstring m_strTitle;     // the executable's base name: every message box's caption
    std::wstring m_strHelpPath;  // the executable's path with ".HLP"

private:
    static CWinApp* s_current;
};

inline constexpr UINT ID_HELP = 0xE146;
