#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CWnd;

// What the framework's windows and message boxes need of the running
// application. CWinApp fills it in while it runs; the floors below it read it
// here and so never depend on the application object. Without an application
// (before it runs, in a test) it is empty: resources come from the
// executable, boxes have no owner and no caption, and help does nothing.
struct CAppContext {
    HINSTANCE m_hInstance = nullptr;  // where dialog templates and strings come from
    std::wstring m_strTitle;          // every message box's caption
    CWnd* m_pMainWnd = nullptr;       // the owner of what names none
    std::function<void()> m_onHelp;   // ID_HELP and F1 in any dialog
};

CAppContext& AfxGetAppContext();

// The help command, which every dialog passes to m_onHelp.
inline constexpr UINT ID_HELP = 0xE146;
