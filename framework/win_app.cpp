#include "framework/win_app.h"

#include <commctrl.h>

#include "framework/app_context.h"
#include "framework/dialog.h"
#include "framework/framework_res.h"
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
        AfxMessageBox(FormatResourceString(IDS_FW_HELP_FILE_NOT_FOUND, m_strHelpPath),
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
    CAppContext& context = AfxGetAppContext();
    context.m_hInstance = m_hInstance;
    context.m_strTitle = m_strTitle;
    context.m_onHelp = [this] { OnHelp(); };

    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    if (InitInstance()) {
        MSG message;
        BOOL got;
        while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // GetMessage gives -1 when the loop itself fails.
        m_nExitCode = got == 0 ? static_cast<int>(message.wParam) : 1;
    }
    // The context names this object's handler: it does not outlive the run.
    context = CAppContext{};
    return m_nExitCode;
}

BOOL CWinApp::RunMainDialog(CDialog& dialog)
{
    CAppContext& context = AfxGetAppContext();
    context.m_pMainWnd = &dialog;
    const INT_PTR result = dialog.DoModal();
    context.m_pMainWnd = nullptr;
    if (result == -1) {
        m_nExitCode = 1;
    }
    // There is no message loop to run once the dialog is gone.
    return FALSE;
}
