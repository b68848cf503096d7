#include "framework/win_app.h"

#include <commctrl.h>

#include "framework/message_box.h"
#include "framework/module_path.h"
#include "framework/wnd.h"

CWinApp* CWinApp::s_current = nullptr;

CWinApp::CWinApp()
{
    s_current = this;
}

CWinApp::~CWinApp()
{
    if (s_current == this) {
        s_current = nullptr;
    }
}

CWinApp* CWinApp::Current()
{
    return s_current;
}

void CWinApp::OnHelp()
{
    // No help ships with the program: say so instead of starting a viewer
    // that would only report the missing file itself.
    if (GetFileAttributesW(m_strHelpPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        AfxMessageBox(L"ヘルプ ファイル " + m_strHelpPath + L" が見つかりません。",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    WinHelpW(OwnerOrMainWindow(), m_strHelpPath.c_str(), HELP_FINDER, 0);
}

int CWinApp::Run(HINSTANCE instance)
{
    m_hInstance = instance;
    const std::wstring path = GetModulePath();
    m_strTitle = PathBaseName(path);
    m_strHelpPath = PathWithoutExtension(path) + L".HLP";

    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    InitInstance();
    return 0;
}
